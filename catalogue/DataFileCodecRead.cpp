// DataFileCodec, reading: a bounded reader of the serialiser's records that accepts exactly the
// shapes of our two root types.
#include <bit>
#include <map>
#include <set>
#include <unordered_map>
#include <variant>

#include "catalogue/DataFileCodec.h"
#include "catalogue/DataFileRecords.h"
#include "engine/fs/files.h"
#include "engine/log/log.h"

using namespace data_file_records;

namespace {

// The reader's failures are the store's to the player and to the logs: one tag for both.
constexpr const char* TAG = "DataFileStore";

// Upper bound on the members one class record may declare. The count comes from the file, so
// classMeta checks it before sizing its vectors from it.
constexpr std::size_t MAX_MEMBERS = 64;
// Items, their texts and the song fields' texts: a bound on the object table whatever the file says.
constexpr std::size_t MAX_OBJECTS = DataFileCodec::MAX_ITEMS * 24 + 64;
// Array slots and member values of the whole file. A run of nulls fills many slots from a few
// bytes, so without this bound a small file could ask for gigabytes.
constexpr std::size_t MAX_VALUES = DataFileCodec::MAX_ITEMS * 20;
// Separate from MAX_STRING_BYTES: a type or library name carries its assembly details but is not
// content, so it gets 1024 bytes where a text gets 65536.
constexpr std::size_t MAX_NAME_BYTES = 1024;

/* READING */

struct Value {
  // NONE is both null and the state of a fresh Value, so growing a vector of Values by resize
  // fills it with nulls. REF keeps an object id in i, not a pointer, so a value may name an object
  // that comes later in the file. OTHER marks a primitive whose bytes were skipped and whose
  // number is not kept.
  enum Kind { NONE, INT, FLOAT, BOOL, REF, OTHER } kind = NONE;
  std::int32_t i = 0;
  float f = 0.0f;
  bool b = false;
};

// Layout declared by one class record. The three vectors run parallel, one entry per member in
// file order; instanceValues depends on that, since the values follow without names or types of
// their own.
struct ClassMeta {
  std::string name;
  std::vector<std::string> members;
  std::vector<std::uint8_t> types;       ///< BinaryType of each member
  // Stays 0 for members that are neither a primitive nor a primitive array, so that one index fits
  // all three vectors.
  std::vector<std::uint8_t> primitives;  ///< PrimitiveType of each primitive member
};

// One entry of the object table. The kind decides which fields count: text for a STRING, metaId
// and values for an INSTANCE, values alone for the arrays. metaId is a key of metas_, and for a
// record that reuses a class it differs from the object's own id.
struct StoredObject {
  enum Kind { STRING, INSTANCE, STRING_ARRAY, SONG_ARRAY } kind = STRING;
  std::string text;
  std::int32_t metaId = 0;
  std::vector<Value> values;  ///< members of an instance, items of an array
};

// The type argument of "System.Collections.Generic.List`1[[T, assembly…]]", or "" for any other name.
std::string listItemType(std::string_view name) {
  const std::string_view prefix = LIST_PREFIX;
  // The size test asks for room for the prefix and both closing brackets, so the subtraction for
  // inner below cannot wrap.
  if (name.substr(0, prefix.size()) != prefix || name.size() < prefix.size() + 2 ||
      name.substr(name.size() - 2) != "]]") {
    return "";
  }
  const std::string_view inner = name.substr(prefix.size(), name.size() - prefix.size() - 2);
  // For LIST_OF_SONG the inner part begins with Song and a comma at index 4, which gives "Song".
  // Without a comma find returns npos and the whole inner part is the result.
  const std::size_t comma = inner.find(',');
  return std::string(inner.substr(0, comma));
}

// Works in two stages. parse walks the bytes once, front to back, and fills objects_, metas_ and
// libraries_; after that rootItems, find, member and textOf look things up. References are
// resolved in the second stage, so they may point forwards or backwards. A false from a reading
// method means that error_ is set, and callers pass it straight up. The bytes are not copied as a
// whole, so they must stay alive until parse returns.
class Decoder {
 public:
  explicit Decoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  const std::string& error() const { return error_; }

  // Reads every record up to the end marker; false with error() set on the first problem.
  bool parse() {
    std::uint8_t kind = 0;
    std::int32_t headerId = 0, major = 0, minor = 0;
    // On empty input u8 has already recorded the truncation and fail keeps the first message, so
    // the text given here appears only for a wrong first byte.
    if (!u8(kind) || kind != SERIALIZED_STREAM_HEADER) return fail("not a serialised object (no stream header)");
    if (!i32(rootId_) || !i32(headerId) || !i32(major) || !i32(minor)) return false;
    if (major != 1 || minor != 0)
      return fail("unknown format version " + std::to_string(major) + "." + std::to_string(minor));
    while (true) {
      if (!u8(kind)) return false;
      // Bytes after the end marker are not looked at. Each turn of the loop consumes at least the
      // kind byte, so input without a marker ends in a truncation error.
      if (kind == MESSAGE_END) return true;
      if (kind == BINARY_LIBRARY) {
        std::int32_t id = 0;
        std::string name;
        if (!i32(id) || !text(name, MAX_NAME_BYTES)) return false;
        libraries_.emplace(id);
        continue;
      }
      // Records at this level are found later by their id in objects_, so the reference handed
      // back has no use here.
      Value ignored;
      if (!objectRecord(kind, ignored)) return false;
    }
  }

  // The root as a list of the given item type ("System.String" or "Song"): its items array and
  // the count in use.
  const StoredObject* rootItems(std::string_view itemType, std::int32_t& size) {
    const StoredObject* root = find(rootId_);
    if (root == nullptr || root->kind != StoredObject::INSTANCE) return failNull("the root is not a list");
    // at() finds its key: objectRecord stores an INSTANCE only after the layout it names is in
    // metas_.
    const ClassMeta& meta = metas_.at(root->metaId);
    const std::string type = listItemType(meta.name);
    if (type != itemType)
      return failNull("the file holds \"" + meta.name.substr(0, 200) + "\", not a list of " + std::string(itemType));
    // Lookup goes by name, so the order of the list's members does not matter and further members
    // are ignored.
    const Value* items = member(*root, meta, "_items");
    const Value* count = member(*root, meta, "_size");
    if (items == nullptr || count == nullptr || items->kind != Value::REF || count->kind != Value::INT) {
      return failNull("the list has no _items reference or no _size");
    }
    const StoredObject* array = find(items->i);
    const auto wanted = itemType == STRING_TYPE ? StoredObject::STRING_ARRAY : StoredObject::SONG_ARRAY;
    if (array == nullptr || array->kind != wanted) return failNull("the list's _items is not an array of its items");
    // The array may be longer than the list: with _size 3 and an array of 4 items the call
    // succeeds and the caller reads the first 3. A _size above the array's length would make the
    // caller index past the end.
    if (count->i < 0 || static_cast<std::size_t>(count->i) > array->values.size()) {
      return failNull("the list's _size " + std::to_string(count->i) + " does not fit its array of " +
                      std::to_string(array->values.size()));
    }
    size = count->i;
    return array;
  }

  // Null for an unknown id. The pointer stays valid for the decoder's life, since entries are not
  // erased and unordered_map leaves its elements in place when it grows.
  const StoredObject* find(std::int32_t id) const {
    const auto it = objects_.find(id);
    return it == objects_.end() ? nullptr : &it->second;
  }
  const ClassMeta& meta(const StoredObject& instance) const { return metas_.at(instance.metaId); }
  // Null means that the class does not declare the member; of duplicate names the first wins.
  // Using the member's position as index into values relies on instanceValues having given both
  // the same length. The meta passed in must be the instance's own.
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
    // The first message wins. The innermost call knows the exact cause, so an outer one can call
    // fail with a more general message without hiding it.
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
    // pos_ moves only after this check has passed, so it does not exceed the size and the
    // subtraction cannot wrap. Adding n to pos_ instead could overflow for a large n.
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
    // Little-endian, put together byte by byte so that the host's byte order does not matter: 2C
    // 01 00 00 gives 44 + 1 * 256 = 300, and FF FF FF FF becomes -1.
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
  // The length comes first, in groups of seven bits with the lowest group first and the high bit
  // set while more follow: AC 02 gives 44 + 2 * 128 = 300. Both the limit and the bytes left are
  // checked before out is filled, so a false length allocates nothing for the text.
  bool text(std::string& out, std::size_t limit) {
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
      std::uint8_t b = 0;
      if (!u8(b)) return false;
      // The fifth byte supplies bits 28 to 30, so only its low three bits may be set. The mask
      // also covers the continuation bit, which ends the loop after five bytes at the latest.
      if (group == 4 && (b & 0xf8) != 0) return fail("a text length does not fit 31 bits");
      length |= static_cast<std::uint32_t>(b & 0x7f) << (7 * group);
      if ((b & 0x80) == 0) break;
    }
    if (length > limit)
      return fail("a text of " + std::to_string(length) + " bytes is over the limit of " + std::to_string(limit));
    if (!need(length)) return false;
    out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }
  // On success n lies in 0 to limit, so callers may cast it to size_t and size containers from it.
  bool count(std::int32_t& n, std::size_t limit, const char* what) {
    if (!i32(n)) return false;
    if (n < 0 || static_cast<std::size_t>(n) > limit) {
      return fail(std::string(what) + " of " + std::to_string(n) + " is out of range (limit " + std::to_string(limit) +
                  ")");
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
    // emplace leaves an existing entry alone, so a duplicate id is reported and does not replace
    // the first object.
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
    // The reads follow the record's layout: id, class name, member count, all names, all type
    // bytes, the extra type details, and last the library id. A step moved or left out would shift
    // everything read after it.
    if (!i32(id) || !text(meta.name, MAX_NAME_BYTES) || !count(members, MAX_MEMBERS, "a member count")) return false;
    const std::string itemType = listItemType(meta.name);
    // A record without a library may only be one of the two list types, and one with a library
    // only Song. Other names are refused before their members are read.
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
    // A second pass is needed because the extra details come after the complete run of type bytes,
    // and only for the types that have them. Strings, objects and their arrays have none. The
    // class names are read to move past them, since a member's value is judged by its own record.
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
          // The library must be declared earlier in the bytes: parse and arrayItems add ids to the
          // set as they meet them.
          if (!libraries_.contains(library))
            return fail("a member names an unknown library " + std::to_string(library));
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
        // The four bytes are a float's bit pattern, so they are reinterpreted, not converted: 00
        // 00 80 3F is read as 0x3F800000, which is 1.0f.
        value.f = std::bit_cast<float>(static_cast<std::uint32_t>(i));
        return true;
      case PT_BYTE:
      case PT_SBYTE:
        // No Song field uses this type or the other OTHER ones below, but each must be stepped
        // over by its exact width or the next member would start at the wrong byte. readSong
        // ignores such a member under an unknown name and refuses it under a known one.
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
        // A type without a case has no width known here, so the start of the next member cannot be
        // found and reading has to stop.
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
        // The string enters the object table under its own id and value becomes a REF to it, so
        // later references can name the same string.
        return objectRecord(kind, value);
      case MEMBER_REFERENCE:
        value.kind = Value::REF;
        return i32(value.i);
      case OBJECT_NULL:
        value.kind = Value::NONE;
        return true;
      case CLASS_WITH_MEMBERS_AND_TYPES:
      case CLASS_WITH_ID:
        // Members of a song are read with songItem false, so a song cannot hold another class
        // record in place. This bounds the recursion: an array, a song in it and a string in that
        // song is the deepest chain.
        if (songItem) return objectRecord(kind, value);
        [[fallthrough]];
      default:
        return fail("unexpected record " + std::to_string(kind) + " where a value belongs");
    }
  }

  // Called before the matching resize or reserve. values_ stays at or below MAX_VALUES, so the
  // subtraction cannot wrap: with 1,999,990 of 2,000,000 spent, 10 more values pass and 11 fail.
  bool budget(std::size_t n) {
    if (n > MAX_VALUES - values_) return fail("more than " + std::to_string(MAX_VALUES) + " values in one file");
    values_ += n;
    return true;
  }

  // Values come in the declared order. A primitive stands bare, while a member of another type, a
  // primitive array included, begins with a record byte and must be a string, a reference or a
  // null.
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
    // The full length is charged at once, so the runs of nulls below need no charge of their own.
    if (!budget(static_cast<std::size_t>(length))) return false;
    array.values.reserve(static_cast<std::size_t>(length));
    // The length counts slots, not records: a run of nulls may fill several and a library record
    // fills none. Each turn still consumes at least one byte, so even runs of zero nulls cannot
    // keep the loop going for ever.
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
        // The short form holds its count in one byte and the long form in a signed 32-bit number,
        // so only the long one can be negative.
        if (kind == OBJECT_NULL_MULTIPLE_256 ? !u8(small) : !i32(nulls)) return false;
        if (kind == OBJECT_NULL_MULTIPLE_256) nulls = small;
        // With a length of 10 and 7 slots filled, a run of 3 is accepted and a run of 4 refused.
        if (nulls < 0 || static_cast<std::size_t>(nulls) > static_cast<std::size_t>(length) - array.values.size()) {
          return fail("a run of nulls goes past the end of its array");
        }
        array.values.resize(array.values.size() + static_cast<std::size_t>(nulls));
        continue;
      }
      // valueRecord reads the kind byte itself, so the position goes back to it.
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
        // Checked before the values are read: emplace would keep the older layout, and the values
        // would then be read by the wrong one.
        if (metas_.contains(id)) return fail("two class records share the id " + std::to_string(id));
        object.kind = StoredObject::INSTANCE;
        object.metaId = id;
        metas_.emplace(id, std::move(meta));
        // The layout is passed by reference out of metas_, which is sound while nested records are
        // read because std::map does not move its elements.
        if (!instanceValues(object, metas_.at(id))) return false;
        break;
      }
      case CLASS_WITH_ID: {
        std::int32_t metaId = 0;
        if (!i32(id) || !i32(metaId)) return false;
        // The class must be defined earlier in the bytes than its reuse, as the layout is needed
        // at once to read the values that follow.
        const auto it = metas_.find(metaId);
        // Only song records repeat; a second list in one file is not one of our shapes.
        if (it == metas_.end() || it->second.name != SONG_TYPE)
          return fail("a record reuses an unknown class " + std::to_string(metaId));
        object.kind = StoredObject::INSTANCE;
        object.metaId = metaId;
        if (!instanceValues(object, it->second)) return false;
        break;
      }
      case BINARY_OBJECT_STRING:
        object.kind = StoredObject::STRING;
        if (!i32(id) || !text(object.text, DataFileCodec::MAX_STRING_BYTES)) return false;
        break;
      case ARRAY_SINGLE_STRING: {
        std::int32_t length = 0;
        object.kind = StoredObject::STRING_ARRAY;
        if (!i32(id) || !count(length, DataFileCodec::MAX_ITEMS, "an array length")) return false;
        if (!arrayItems(object, length, false)) return false;
        break;
      }
      case BINARY_ARRAY: {
        std::uint8_t shape = 0, itemType = 0;
        std::int32_t rank = 0, length = 0, library = 0;
        std::string itemName;
        if (!i32(id) || !u8(shape) || !i32(rank)) return false;
        // Shape and rank decide how many lengths come next. Only this combination matches the
        // single length read below.
        if (shape != 0 || rank != 1) return fail("only single-dimension arrays are stored here");
        if (!count(length, DataFileCodec::MAX_ITEMS, "an array length") || !u8(itemType)) return false;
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
    // Stored last, once the contents are complete, so a failed read leaves no half-filled object.
    // Strings and songs written in place therefore enter the table before the object that holds
    // them.
    if (add(id, std::move(object)) == nullptr) return false;
    ref.kind = Value::REF;
    ref.i = id;
    return true;
  }

  std::span<const std::uint8_t> bytes_;
  // Next byte to read, at most bytes_.size().
  std::size_t pos_ = 0;
  std::int32_t rootId_ = 0;
  // Values charged through budget so far, over all arrays and instances together.
  std::size_t values_ = 0;
  std::string error_;
  std::unordered_map<std::int32_t, StoredObject> objects_;
  // Keyed by the id of the object whose record defined the class.
  std::map<std::int32_t, ClassMeta> metas_;
  // Ids alone: the checks ask only whether a library was declared, so its name is dropped.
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
  // The table drives the loop, not the file, so the order of the record's members does not matter
  // and a field the record lacks keeps the value song came with.
  for (const SongField& field : SONG_FIELDS) {
    const Value* value = Decoder::member(instance, meta, field.name);
    if (value == nullptr) continue;
    bool ok = true;
    // The branch follows from the type of the Song member, and nothing is converted: an INT stored
    // for a float field fails.
    std::visit(
        [&](auto pointer) {
          using T = std::remove_reference_t<decltype(song.*pointer)>;
          if constexpr (std::is_same_v<T, std::string>) {
            // A null becomes an empty text. For a value that is no string, textOf has set its own
            // message, and that one is kept over the message below.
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

// KEEP adds the item, SKIP drops it and goes on, FAIL gives up the whole list.
enum class ItemResult { KEEP, SKIP, FAIL };

// Walks the root list's items: null entries are skipped with one warning, `read` turns each
// other item into a T (or skips it, or fails the whole file with a logged reason).
template <class T, class Read>
std::optional<std::vector<T>> decodeItems(std::span<const std::uint8_t> bytes, std::string_view source,
                                          const char* itemType, Read read) {
  Decoder decoder(bytes);
  std::int32_t size = 0;
  // rootItems needs the filled tables, so it runs only after a successful parse. Null stands for a
  // failure of either, with error() set.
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
    // Slots from _size on are not visited, so spare capacity does not count towards the warning.
    if (item.kind == Value::NONE) {
      ++nulls;
      continue;
    }
    T out{};
    std::string why;
    const ItemResult result = read(decoder, item, out, why);
    if (result == ItemResult::FAIL) {
      // An empty why means that the decoder has recorded the reason itself.
      logFailure(source, why.empty() ? decoder.error() : why);
      return std::nullopt;
    }
    if (result == ItemResult::KEEP) items.push_back(std::move(out));
  }
  if (nulls > 0) engine::log_warning(TAG, std::string(source) + ": skipped " + std::to_string(nulls) + " null entries");
  return items;
}

}  // namespace

std::optional<DataFileCodec::StringList> DataFileCodec::decodeStringList(std::span<const std::uint8_t> bytes,
                                                                         std::string_view source) {
  return decodeItems<std::string>(bytes, source, STRING_TYPE,
                                  [](Decoder& decoder, const Value& item, std::string& out, std::string&) {
                                    // Null entries are dropped before this call, so an empty text
                                    // here is one the file really holds.
                                    auto text = decoder.textOf(item);
                                    if (!text) return ItemResult::FAIL;
                                    out = std::move(*text);
                                    return ItemResult::KEEP;
                                  });
}

std::optional<DataFileCodec::SongRecords> DataFileCodec::decodeSongList(std::span<const std::uint8_t> bytes,
                                                                        std::string_view source) {
  return decodeItems<Song>(
      bytes, source, SONG_TYPE, [source](Decoder& decoder, const Value& item, Song& song, std::string& why) {
        // Songs written in place and songs named by a reference both arrive as a REF. Two entries
        // with the same id give two equal Songs.
        const StoredObject* instance = item.kind == Value::REF ? decoder.find(item.i) : nullptr;
        // The kind is tested before meta() is called, because only an INSTANCE has a metaId that
        // metas_ is sure to hold.
        if (instance == nullptr || instance->kind != StoredObject::INSTANCE ||
            decoder.meta(*instance).name != SONG_TYPE) {
          why = "an item of the song list is not a song record";
          return ItemResult::FAIL;
        }
        if (!readSong(decoder, *instance, song)) return ItemResult::FAIL;
        // The id and file id name files (charts, audio) later on.
        if (!engine::is_safe_id(song.id) || (!song.fileId.empty() && !engine::is_safe_id(song.fileId))) {
          // Only this song is lost and the rest of the list still loads. An empty file id is
          // accepted, while the id has to pass the check in every case. The log shows at most 64
          // bytes of the id.
          engine::log_error(TAG, std::string(source) + ": left out a song whose id or file id is not a safe name (\"" +
                                     song.id.substr(0, 64) + "\")");
          return ItemResult::SKIP;
        }
        return ItemResult::KEEP;
      });
}
