#include "catalogue/DataFileStore.h"

#include <bit>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>
#include <variant>

#include "engine/fs/files.h"
#include "engine/log/log.h"

namespace {

constexpr const char* TAG = "DataFileStore";

/* RECORD LAYOUT */

// Record kinds of the format; only those our two root types are made of are read.
enum Record : std::uint8_t {
  SERIALIZED_STREAM_HEADER = 0,
  CLASS_WITH_ID = 1,
  SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4,
  CLASS_WITH_MEMBERS_AND_TYPES = 5,
  BINARY_OBJECT_STRING = 6,
  BINARY_ARRAY = 7,
  MEMBER_REFERENCE = 9,
  OBJECT_NULL = 10,
  MESSAGE_END = 11,
  BINARY_LIBRARY = 12,
  OBJECT_NULL_MULTIPLE_256 = 13,
  OBJECT_NULL_MULTIPLE = 14,
  ARRAY_SINGLE_STRING = 17,
};

enum BinaryType : std::uint8_t {
  BT_PRIMITIVE = 0,
  BT_STRING = 1,
  BT_OBJECT = 2,
  BT_SYSTEM_CLASS = 3,
  BT_CLASS = 4,
  BT_OBJECT_ARRAY = 5,
  BT_STRING_ARRAY = 6,
  BT_PRIMITIVE_ARRAY = 7,
};

enum PrimitiveType : std::uint8_t {
  PT_BOOLEAN = 1,
  PT_BYTE = 2,
  PT_DOUBLE = 6,
  PT_INT16 = 7,
  PT_INT32 = 8,
  PT_INT64 = 9,
  PT_SBYTE = 10,
  PT_SINGLE = 11,
  PT_TIMESPAN = 12,
  PT_DATETIME = 13,
  PT_UINT16 = 14,
  PT_UINT32 = 15,
  PT_UINT64 = 16,
};

constexpr const char* LIST_PREFIX = "System.Collections.Generic.List`1[[";
constexpr const char* STRING_TYPE = "System.String";
constexpr const char* SONG_TYPE = "Song";
constexpr const char* LIST_OF_STRING =
    "System.Collections.Generic.List`1[[System.String, mscorlib, Version=4.0.0.0, Culture=neutral, "
    "PublicKeyToken=b77a5c561934e089]]";
constexpr const char* GAME_LIBRARY = "Tapfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr const char* LIST_OF_SONG =
    "System.Collections.Generic.List`1[[Song, Tapfall, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]";

constexpr std::size_t MAX_MEMBERS = 64;
// Items, their texts and the song fields' texts: a bound on the object table whatever the file says.
constexpr std::size_t MAX_OBJECTS = DataFileStore::MAX_ITEMS * 24 + 64;
// Array slots and member values of the whole file. A run of nulls fills many slots from a few
// bytes, so without this bound a small file could ask for gigabytes.
constexpr std::size_t MAX_VALUES = DataFileStore::MAX_ITEMS * 20;
constexpr std::size_t MAX_NAME_BYTES = 1024;

/* SONG FIELDS, IN THEIR SERIALISED ORDER */

using FieldPointer = std::variant<std::string Song::*, float Song::*, int Song::*, bool Song::*>;
struct SongField {
  const char* name;
  FieldPointer field;
};
const SongField SONG_FIELDS[] = {
    {"songName", &Song::songName},
    {"singer", &Song::singer},
    {"id", &Song::id},
    {"fileId", &Song::fileId},
    {"speedMultipleEasy", &Song::speedMultipleEasy},
    {"speedMultiple", &Song::speedMultiple},
    {"speedMultipleHard", &Song::speedMultipleHard},
    {"hasVocal", &Song::hasVocal},
    {"week", &Song::week},
    {"myCharacterIcon", &Song::myCharacterIcon},
    {"opCharacterIcon", &Song::opCharacterIcon},
    {"unlock", &Song::unlock},
    {"IsOnline", &Song::IsOnline},
    {"hasSongData", &Song::hasSongData},
    {"timeStart", &Song::timeStart},
    {"timeEnd", &Song::timeEnd},
    {"costAds", &Song::costAds},
    {"songNameUnicode", &Song::songNameUnicode},
    {"singerUnicode", &Song::singerUnicode},
};

/* WRITING */

class Writer {
 public:
  std::vector<std::uint8_t> bytes;

  void u8(std::uint8_t v) { bytes.push_back(v); }
  void i32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(u >> shift));
  }
  void f32(float v) { i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
  // Length as 7-bit groups, low group first, then the UTF-8 bytes.
  void text(std::string_view s) {
    auto length = static_cast<std::uint32_t>(s.size());
    do {
      std::uint8_t group = length & 0x7f;
      length >>= 7;
      if (length != 0) group |= 0x80;
      bytes.push_back(group);
    } while (length != 0);
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  void header() {
    u8(SERIALIZED_STREAM_HEADER);
    i32(1);   // root object id
    i32(-1);  // header id
    i32(1);   // major version
    i32(0);   // minor version
  }
  // The list object (id 1) whose items array is object 2 or 3 (after a library record).
  void listHead(const char* typeName, std::int32_t itemsId, std::int32_t size, bool songItems) {
    u8(SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES);
    i32(1);
    text(typeName);
    i32(3);
    text("_items");
    text("_size");
    text("_version");
    u8(songItems ? BT_CLASS : BT_STRING_ARRAY);
    u8(BT_PRIMITIVE);
    u8(BT_PRIMITIVE);
    if (songItems) {
      text("Song[]");
      i32(2);
    }
    u8(PT_INT32);
    u8(PT_INT32);
    u8(MEMBER_REFERENCE);
    i32(itemsId);
    i32(size);
    i32(size);  // version: any number; readers ignore it
  }
};

/* READING */

struct Value {
  enum Kind { NONE, INT, FLOAT, BOOL, REF, OTHER } kind = NONE;
  std::int32_t i = 0;
  float f = 0.0f;
  bool b = false;
};

struct ClassMeta {
  std::string name;
  std::vector<std::string> members;
  std::vector<std::uint8_t> types;       ///< BinaryType of each member
  std::vector<std::uint8_t> primitives;  ///< PrimitiveType of each primitive member
};

struct StoredObject {
  enum Kind { STRING, INSTANCE, STRING_ARRAY, SONG_ARRAY } kind = STRING;
  std::string text;
  std::int32_t metaId = 0;
  std::vector<Value> values;  ///< members of an instance, items of an array
};

// The type argument of "System.Collections.Generic.List`1[[T, assembly…]]", or "" for any other name.
std::string listItemType(std::string_view name) {
  const std::string_view prefix = LIST_PREFIX;
  if (name.substr(0, prefix.size()) != prefix || name.size() < prefix.size() + 2 ||
      name.substr(name.size() - 2) != "]]") {
    return "";
  }
  const std::string_view inner = name.substr(prefix.size(), name.size() - prefix.size() - 2);
  const std::size_t comma = inner.find(',');
  return std::string(inner.substr(0, comma));
}

class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  const std::string& error() const { return error_; }

  // Reads every record up to the end marker; false with error() set on the first problem.
  bool parse() {
    std::uint8_t kind = 0;
    std::int32_t headerId = 0, major = 0, minor = 0;
    if (!u8(kind) || kind != SERIALIZED_STREAM_HEADER) return fail("not a serialised object (no stream header)");
    if (!i32(rootId_) || !i32(headerId) || !i32(major) || !i32(minor)) return false;
    if (major != 1 || minor != 0) return fail("unknown format version " + std::to_string(major) + "." + std::to_string(minor));
    while (true) {
      if (!u8(kind)) return false;
      if (kind == MESSAGE_END) return true;
      if (kind == BINARY_LIBRARY) {
        std::int32_t id = 0;
        std::string name;
        if (!i32(id) || !text(name, MAX_NAME_BYTES)) return false;
        libraries_.emplace(id);
        continue;
      }
      Value ignored;
      if (!objectRecord(kind, ignored)) return false;
    }
  }

  // The root as a list of the given item type ("System.String" or "Song"): its items array and
  // the count in use.
  const StoredObject* rootItems(std::string_view itemType, std::int32_t& size) {
    const StoredObject* root = find(rootId_);
    if (root == nullptr || root->kind != StoredObject::INSTANCE) return failNull("the root is not a list");
    const ClassMeta& meta = metas_.at(root->metaId);
    const std::string type = listItemType(meta.name);
    if (type != itemType) return failNull("the file holds \"" + meta.name.substr(0, 200) + "\", not a list of " + std::string(itemType));
    const Value* items = member(*root, meta, "_items");
    const Value* count = member(*root, meta, "_size");
    if (items == nullptr || count == nullptr || items->kind != Value::REF || count->kind != Value::INT) {
      return failNull("the list has no _items reference or no _size");
    }
    const StoredObject* array = find(items->i);
    const auto wanted = itemType == STRING_TYPE ? StoredObject::STRING_ARRAY : StoredObject::SONG_ARRAY;
    if (array == nullptr || array->kind != wanted) return failNull("the list's _items is not an array of its items");
    if (count->i < 0 || static_cast<std::size_t>(count->i) > array->values.size()) {
      return failNull("the list's _size " + std::to_string(count->i) + " does not fit its array of " +
                      std::to_string(array->values.size()));
    }
    size = count->i;
    return array;
  }

  const StoredObject* find(std::int32_t id) const {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
  }
  const ClassMeta& meta(const StoredObject& instance) const { return metas_.at(instance.metaId); }
  static const Value* member(const StoredObject& instance, const ClassMeta& meta, std::string_view name) {
    for (std::size_t i = 0; i < meta.members.size(); ++i) {
      if (meta.members[i] == name) return &instance.values[i];
    }
    return nullptr;
  }
  // The text a value names: "" for a null, nullopt (error set) for anything but a string.
  std::optional<std::string> textOf(const Value& value) {
    if (value.kind == Value::NONE) return std::string();
    const StoredObject* target = value.kind == Value::REF ? find(value.i) : nullptr;
    if (target == nullptr || target->kind != StoredObject::STRING) {
      fail("a text member refers to something that is not a string");
      return std::nullopt;
    }
    return target->text;
  }
  bool fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

 private:
  const StoredObject* failNull(std::string message) {
    fail(std::move(message));
    return nullptr;
  }

  /* PRIMITIVES */
  bool need(std::size_t n) {
    if (bytes_.size() - pos_ >= n) return true;
    return fail("the file ends in the middle of a record (truncated)");
  }
  bool u8(std::uint8_t& v) {
    if (!need(1)) return false;
    v = bytes_[pos_++];
    return true;
  }
  bool i32(std::int32_t& v) {
    if (!need(4)) return false;
    std::uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= static_cast<std::uint32_t>(bytes_[pos_ + k]) << (8 * k);
    pos_ += 4;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  bool skip(std::size_t n) {
    if (!need(n)) return false;
    pos_ += n;
    return true;
  }
  bool text(std::string& out, std::size_t limit) {
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
      std::uint8_t b = 0;
      if (!u8(b)) return false;
      if (group == 4 && (b & 0xf8) != 0) return fail("a text length does not fit 31 bits");
      length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * group);
      if ((b & 0x80) == 0) break;
    }
    if (length > limit) return fail("a text of " + std::to_string(length) + " bytes is over the limit of " + std::to_string(limit));
    if (!need(length)) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }
  bool count(std::int32_t& n, std::size_t limit, const char* what) {
    if (!i32(n)) return false;
    if (n < 0 || static_cast<std::size_t>(n) > limit) {
      return fail(std::string(what) + " of " + std::to_string(n) + " is out of range (limit " + std::to_string(limit) + ")");
    }
    return true;
  }

  /* OBJECTS */
  StoredObject* add(std::int32_t id, StoredObject object) {
    if (id == 0) {
      fail("an object has the id 0");
      return nullptr;
    }
    if (objects_.size() >= MAX_OBJECTS) {
      fail("more than " + std::to_string(MAX_OBJECTS) + " objects");
      return nullptr;
    }
    const auto [it, added] = objects_.emplace(id, std::move(object));
    if (!added) {
      fail("two objects share the id " + std::to_string(id));
      return nullptr;
    }
    return &it->second;
  }

  // Class information and member types of a class record; `system` for a record without library.
  bool classMeta(bool system, std::int32_t& id, ClassMeta& meta) {
    std::int32_t members = 0;
    if (!i32(id) || !text(meta.name, MAX_NAME_BYTES) || !count(members, MAX_MEMBERS, "a member count")) return false;
    const std::string itemType = listItemType(meta.name);
    const bool known = system ? itemType == STRING_TYPE || itemType == SONG_TYPE : meta.name == SONG_TYPE;
    if (!known) {
      return fail("the file names the type \"" + meta.name.substr(0, 200) + "\", which is not stored here");
    }
    meta.members.resize(static_cast<std::size_t>(members));
    for (auto& name : meta.members) {
      if (!text(name, MAX_NAME_BYTES)) return false;
    }
    meta.types.resize(meta.members.size());
    meta.primitives.assign(meta.members.size(), 0);
    for (auto& type : meta.types) {
      if (!u8(type)) return false;
      if (type > BT_PRIMITIVE_ARRAY) return fail("unknown member type " + std::to_string(type));
    }
    for (std::size_t i = 0; i < meta.types.size(); ++i) {
      std::string ignoredName;
      std::int32_t library = 0;
      switch (meta.types[i]) {
        case BT_PRIMITIVE:
        case BT_PRIMITIVE_ARRAY:
          if (!u8(meta.primitives[i])) return false;
          break;
        case BT_SYSTEM_CLASS:
          if (!text(ignoredName, MAX_NAME_BYTES)) return false;
          break;
        case BT_CLASS:
          if (!text(ignoredName, MAX_NAME_BYTES) || !i32(library)) return false;
          if (!libraries_.contains(library)) return fail("a member names an unknown library " + std::to_string(library));
          break;
        default:
          break;
      }
    }
    if (!system) {
      std::int32_t library = 0;
      if (!i32(library)) return false;
      if (!libraries_.contains(library)) return fail("a class names an unknown library " + std::to_string(library));
    }
    return true;
  }

  // A primitive member's value, written without a record of its own.
  bool primitive(std::uint8_t type, Value& value) {
    std::int32_t i = 0;
    std::uint8_t b = 0;
    switch (type) {
      case PT_BOOLEAN:
        if (!u8(b)) return false;
        value.kind = Value::BOOL;
        value.b = b != 0;
        return true;
      case PT_INT32:
        if (!i32(i)) return false;
        value.kind = Value::INT;
        value.i = i;
        return true;
      case PT_SINGLE:
        if (!i32(i)) return false;
        value.kind = Value::FLOAT;
        value.f = std::bit_cast<float>(static_cast<std::uint32_t>(i));
        return true;
      case PT_BYTE:
      case PT_SBYTE:
        value.kind = Value::OTHER;
        return skip(1);
      case PT_INT16:
      case PT_UINT16:
        value.kind = Value::OTHER;
        return skip(2);
      case PT_UINT32:
        value.kind = Value::OTHER;
        return skip(4);
      case PT_DOUBLE:
      case PT_INT64:
      case PT_UINT64:
      case PT_TIMESPAN:
      case PT_DATETIME:
        value.kind = Value::OTHER;
        return skip(8);
      default:
        return fail("unsupported primitive type " + std::to_string(type));
    }
  }

  // A value written as a record: a string, a reference or a null. Inside the items array of a
  // song list a Song record may also stand in place (`songItem`).
  bool valueRecord(Value& value, bool songItem) {
    std::uint8_t kind = 0;
    if (!u8(kind)) return false;
    switch (kind) {
      case BINARY_OBJECT_STRING:
        return objectRecord(kind, value);
      case MEMBER_REFERENCE:
        value.kind = Value::REF;
        return i32(value.i);
      case OBJECT_NULL:
        value.kind = Value::NONE;
        return true;
      case CLASS_WITH_MEMBERS_AND_TYPES:
      case CLASS_WITH_ID:
        if (songItem) return objectRecord(kind, value);
        [[fallthrough]];
      default:
        return fail("unexpected record " + std::to_string(kind) + " where a value belongs");
    }
  }

  bool budget(std::size_t n) {
    if (n > MAX_VALUES - values_) return fail("more than " + std::to_string(MAX_VALUES) + " values in one file");
    values_ += n;
    return true;
  }

  bool instanceValues(StoredObject& object, const ClassMeta& meta) {
    if (!budget(meta.members.size())) return false;
    object.values.resize(meta.members.size());
    for (std::size_t i = 0; i < meta.members.size(); ++i) {
      const bool ok = meta.types[i] == BT_PRIMITIVE ? primitive(meta.primitives[i], object.values[i])
                                                    : valueRecord(object.values[i], false);
      if (!ok) return false;
    }
    return true;
  }

  // Items of an array; runs of nulls may stand for several items at once.
  bool arrayItems(StoredObject& array, std::int32_t length, bool songItems) {
    if (!budget(static_cast<std::size_t>(length))) return false;
    array.values.reserve(static_cast<std::size_t>(length));
    while (array.values.size() < static_cast<std::size_t>(length)) {
      const std::size_t before = pos_;
      std::uint8_t kind = 0;
      if (!u8(kind)) return false;
      // A record written in place may be preceded by the library it names.
      if (kind == BINARY_LIBRARY && songItems) {
        std::int32_t id = 0;
        std::string name;
        if (!i32(id) || !text(name, MAX_NAME_BYTES)) return false;
        libraries_.emplace(id);
        continue;
      }
      if (kind == OBJECT_NULL_MULTIPLE_256 || kind == OBJECT_NULL_MULTIPLE) {
        std::int32_t nulls = 0;
        std::uint8_t small = 0;
        if (kind == OBJECT_NULL_MULTIPLE_256 ? !u8(small) : !i32(nulls)) return false;
        if (kind == OBJECT_NULL_MULTIPLE_256) nulls = small;
        if (nulls < 0 || static_cast<std::size_t>(nulls) > static_cast<std::size_t>(length) - array.values.size()) {
          return fail("a run of nulls goes past the end of its array");
        }
        array.values.resize(array.values.size() + static_cast<std::size_t>(nulls));
        continue;
      }
      pos_ = before;
      Value item;
      if (!valueRecord(item, songItems)) return false;
      array.values.push_back(item);
    }
    return true;
  }

  // One object record of the kind already read; `ref` names the object made.
  bool objectRecord(std::uint8_t kind, Value& ref) {
    std::int32_t id = 0;
    StoredObject object;
    switch (kind) {
      case SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES:
      case CLASS_WITH_MEMBERS_AND_TYPES: {
        ClassMeta meta;
        if (!classMeta(kind == SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES, id, meta)) return false;
        if (metas_.contains(id)) return fail("two class records share the id " + std::to_string(id));
        object.kind = StoredObject::INSTANCE;
        object.metaId = id;
        metas_.emplace(id, std::move(meta));
        if (!instanceValues(object, metas_.at(id))) return false;
        break;
      }
      case CLASS_WITH_ID: {
        std::int32_t metaId = 0;
        if (!i32(id) || !i32(metaId)) return false;
        const auto it = metas_.find(metaId);
        // Only song records repeat; a second list in one file is not one of our shapes.
        if (it == metas_.end() || it->second.name != SONG_TYPE) return fail("a record reuses an unknown class " + std::to_string(metaId));
        object.kind = StoredObject::INSTANCE;
        object.metaId = metaId;
        if (!instanceValues(object, it->second)) return false;
        break;
      }
      case BINARY_OBJECT_STRING:
        object.kind = StoredObject::STRING;
        if (!i32(id) || !text(object.text, DataFileStore::MAX_STRING_BYTES)) return false;
        break;
      case ARRAY_SINGLE_STRING: {
        std::int32_t length = 0;
        object.kind = StoredObject::STRING_ARRAY;
        if (!i32(id) || !count(length, DataFileStore::MAX_ITEMS, "an array length")) return false;
        if (!arrayItems(object, length, false)) return false;
        break;
      }
      case BINARY_ARRAY: {
        std::uint8_t shape = 0, itemType = 0;
        std::int32_t rank = 0, length = 0, library = 0;
        std::string itemName;
        if (!i32(id) || !u8(shape) || !i32(rank)) return false;
        if (shape != 0 || rank != 1) return fail("only single-dimension arrays are stored here");
        if (!count(length, DataFileStore::MAX_ITEMS, "an array length") || !u8(itemType)) return false;
        if (itemType != BT_CLASS) return fail("an array of type " + std::to_string(itemType) + " is not stored here");
        if (!text(itemName, MAX_NAME_BYTES) || !i32(library)) return false;
        if (itemName != SONG_TYPE) return fail("an array of \"" + itemName.substr(0, 200) + "\" is not stored here");
        if (!libraries_.contains(library)) return fail("an array names an unknown library " + std::to_string(library));
        object.kind = StoredObject::SONG_ARRAY;
        if (!arrayItems(object, length, true)) return false;
        break;
      }
      default:
        return fail("unexpected record " + std::to_string(kind));
    }
    if (add(id, std::move(object)) == nullptr) return false;
    ref.kind = Value::REF;
    ref.i = id;
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::int32_t rootId_ = 0;
  std::size_t values_ = 0;
  std::string error_;
  std::unordered_map<std::int32_t, StoredObject> objects_;
  std::map<std::int32_t, ClassMeta> metas_;
  std::set<std::int32_t> libraries_;
};

bool logFailure(std::string_view source, const std::string& why) {
  engine::log_error(TAG, "cannot read " + std::string(source) + ": " + why + "; using the default");
  return false;
}

// Copies one song record's members into a Song, by name: members it does not know are skipped,
// and a known member of the wrong kind makes the file unreadable.
bool readSong(Decoder& decoder, const StoredObject& instance, Song& song) {
  const ClassMeta& meta = decoder.meta(instance);
  for (const SongField& field : SONG_FIELDS) {
    const Value* value = Decoder::member(instance, meta, field.name);
    if (value == nullptr) continue;
    bool ok = true;
    std::visit(
        [&](auto pointer) {
          using T = std::remove_reference_t<decltype(song.*pointer)>;
          if constexpr (std::is_same_v<T, std::string>) {
            auto text = decoder.textOf(*value);
            ok = text.has_value();
            if (ok) song.*pointer = std::move(*text);
          } else if constexpr (std::is_same_v<T, float>) {
            ok = value->kind == Value::FLOAT;
            if (ok) song.*pointer = value->f;
          } else if constexpr (std::is_same_v<T, int>) {
            ok = value->kind == Value::INT;
            if (ok) song.*pointer = value->i;
          } else {
            ok = value->kind == Value::BOOL;
            if (ok) song.*pointer = value->b;
          }
        },
        field.field);
    if (!ok) return decoder.fail(std::string("the song member \"") + field.name + "\" has the wrong type");
  }
  return true;
}

enum class ItemResult { KEEP, SKIP, FAIL };

// Walks the root list's items: null entries are skipped with one warning, `read` turns each
// other item into a T (or skips it, or fails the whole file with a logged reason).
template <class T, class Read>
std::optional<std::vector<T>> decodeItems(std::span<const std::uint8_t> bytes, std::string_view source,
                                          const char* itemType, Read read) {
  Decoder decoder(bytes);
  std::int32_t size = 0;
  const StoredObject* array = decoder.parse() ? decoder.rootItems(itemType, size) : nullptr;
  if (array == nullptr) {
    logFailure(source, decoder.error());
    return std::nullopt;
  }
  std::vector<T> items;
  items.reserve(static_cast<std::size_t>(size));
  int nulls = 0;
  for (std::int32_t i = 0; i < size; ++i) {
    const Value& item = array->values[static_cast<std::size_t>(i)];
    if (item.kind == Value::NONE) {
      ++nulls;
      continue;
    }
    T out{};
    std::string why;
    const ItemResult result = read(decoder, item, out, why);
    if (result == ItemResult::FAIL) {
      logFailure(source, why.empty() ? decoder.error() : why);
      return std::nullopt;
    }
    if (result == ItemResult::KEEP) items.push_back(std::move(out));
  }
  if (nulls > 0) engine::log_warning(TAG, std::string(source) + ": skipped " + std::to_string(nulls) + " null entries");
  return items;
}

}  // namespace

/* INSTANCE */

DataFileStore& DataFileStore::getInstance() {
  static DataFileStore store;
  return store;
}

DataFileStore::DataFileStore() { GameStatic::setIdListStore(this); }

DataFileStore::~DataFileStore() { GameStatic::setIdListStore(nullptr); }

std::string DataFileStore::fileName(std::string_view name) {
  return std::string(name.empty() ? std::string_view(DEFAULT_NAME) : name) + ".dat";
}

/* FILES */

bool DataFileStore::refuseTooLong(std::size_t size, std::string_view name) {
  engine::log_error(TAG, "not saving " + fileName(name) + ": " + std::to_string(size) + " entries is over the limit of " +
                             std::to_string(MAX_ITEMS));
  return false;
}

bool DataFileStore::saveBytes(const std::vector<std::uint8_t>& bytes, std::string_view name) {
  const std::string file = fileName(name);
  if (!engine::files().write_bytes(file, bytes)) {
    engine::log_error(TAG, "saving " + file + " failed; the old file is kept");
    return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> DataFileStore::loadBytes(std::string_view name) {
  const std::string file = fileName(name);
  const auto path = engine::files().data_path(file);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::exists(*path, ec)) return std::nullopt;
  // Sized before it is read, so a huge file is refused without reading it in.
  const auto size = std::filesystem::file_size(*path, ec);
  if (!ec && size > MAX_FILE_BYTES) {
    logFailure(file, "the file is " + std::to_string(size) + " bytes, over the limit of " + std::to_string(MAX_FILE_BYTES));
    return std::nullopt;
  }
  auto bytes = engine::files().read_bytes(file);
  if (bytes && bytes->size() > MAX_FILE_BYTES) {
    logFailure(file, "the file grew past the size limit while it was read");
    return std::nullopt;
  }
  return bytes;
}

/* FORMAT */

std::vector<std::uint8_t> DataFileStore::encodeStringList(const StringList& list) {
  Writer out;
  const auto size = static_cast<std::int32_t>(list.size());
  out.header();
  out.listHead(LIST_OF_STRING, 2, size, false);
  out.u8(ARRAY_SINGLE_STRING);
  out.i32(2);
  out.i32(size);
  std::int32_t nextId = 3;
  for (const auto& item : list) {
    out.u8(BINARY_OBJECT_STRING);
    out.i32(nextId++);
    out.text(item);
  }
  out.u8(MESSAGE_END);
  return std::move(out.bytes);
}

std::vector<std::uint8_t> DataFileStore::encodeSongList(const SongRecords& songs) {
  Writer out;
  const auto size = static_cast<std::int32_t>(songs.size());
  constexpr std::int32_t LIBRARY_ID = 2, ARRAY_ID = 3, FIRST_SONG_ID = 4;
  out.header();
  out.u8(BINARY_LIBRARY);
  out.i32(LIBRARY_ID);
  out.text(GAME_LIBRARY);
  out.listHead(LIST_OF_SONG, ARRAY_ID, size, true);

  out.u8(BINARY_ARRAY);
  out.i32(ARRAY_ID);
  out.u8(0);  // single-dimension
  out.i32(1);
  out.i32(size);
  out.u8(BT_CLASS);
  out.text(SONG_TYPE);
  out.i32(LIBRARY_ID);
  for (std::int32_t i = 0; i < size; ++i) {
    out.u8(MEMBER_REFERENCE);
    out.i32(FIRST_SONG_ID + i);
  }

  std::int32_t nextId = FIRST_SONG_ID + size;
  for (std::int32_t i = 0; i < size; ++i) {
    const Song& song = songs[static_cast<std::size_t>(i)];
    if (i == 0) {
      // The first record carries the class layout; the others refer back to it.
      out.u8(CLASS_WITH_MEMBERS_AND_TYPES);
      out.i32(FIRST_SONG_ID);
      out.text(SONG_TYPE);
      out.i32(static_cast<std::int32_t>(std::size(SONG_FIELDS)));
      for (const auto& field : SONG_FIELDS) out.text(field.name);
      for (const auto& field : SONG_FIELDS) {
        out.u8(std::holds_alternative<std::string Song::*>(field.field) ? BT_STRING : BT_PRIMITIVE);
      }
      for (const auto& field : SONG_FIELDS) {
        if (std::holds_alternative<float Song::*>(field.field)) out.u8(PT_SINGLE);
        if (std::holds_alternative<int Song::*>(field.field)) out.u8(PT_INT32);
        if (std::holds_alternative<bool Song::*>(field.field)) out.u8(PT_BOOLEAN);
      }
      out.i32(LIBRARY_ID);
    } else {
      out.u8(CLASS_WITH_ID);
      out.i32(FIRST_SONG_ID + i);
      out.i32(FIRST_SONG_ID);
    }
    for (const auto& field : SONG_FIELDS) {
      std::visit(
          [&](auto pointer) {
            const auto& value = song.*pointer;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::string>) {
              out.u8(BINARY_OBJECT_STRING);
              out.i32(nextId++);
              out.text(value);
            } else if constexpr (std::is_same_v<T, float>) {
              out.f32(value);
            } else if constexpr (std::is_same_v<T, int>) {
              out.i32(value);
            } else {
              out.u8(value ? 1 : 0);
            }
          },
          field.field);
    }
  }
  out.u8(MESSAGE_END);
  return std::move(out.bytes);
}

std::optional<DataFileStore::StringList> DataFileStore::decodeStringList(std::span<const std::uint8_t> bytes,
                                                                         std::string_view source) {
  return decodeItems<std::string>(bytes, source, STRING_TYPE,
                                  [](Decoder& decoder, const Value& item, std::string& out, std::string&) {
                                    auto text = decoder.textOf(item);
                                    if (!text) return ItemResult::FAIL;
                                    out = std::move(*text);
                                    return ItemResult::KEEP;
                                  });
}

std::optional<DataFileStore::SongRecords> DataFileStore::decodeSongList(std::span<const std::uint8_t> bytes,
                                                                        std::string_view source) {
  return decodeItems<Song>(bytes, source, SONG_TYPE,
                           [source](Decoder& decoder, const Value& item, Song& song, std::string& why) {
                             const StoredObject* instance = item.kind == Value::REF ? decoder.find(item.i) : nullptr;
                             if (instance == nullptr || instance->kind != StoredObject::INSTANCE ||
                                 decoder.meta(*instance).name != SONG_TYPE) {
                               why = "an item of the song list is not a song record";
                               return ItemResult::FAIL;
                             }
                             if (!readSong(decoder, *instance, song)) return ItemResult::FAIL;
                             // The id and file id name files (charts, audio) later on.
                             if (!engine::is_safe_id(song.id) || (!song.fileId.empty() && !engine::is_safe_id(song.fileId))) {
                               engine::log_error(TAG, std::string(source) +
                                                          ": left out a song whose id or file id is not a safe name (\"" +
                                                          song.id.substr(0, 64) + "\")");
                               return ItemResult::SKIP;
                             }
                             return ItemResult::KEEP;
                           });
}
