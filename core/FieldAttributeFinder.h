#pragma once
// FieldAttributeFinder: lists the fields of a described class that carry a marker of exactly a
// given kind (a marker of a class derived from that kind does not count).
#include <typeinfo>
#include <vector>

#include "core/Reflection.h"

class FieldAttributeFinder {
 public:
  // The selected fields carrying a Marker, each once, the class's own fields first (in
  // declaration order) and then, unless DECLARED_ONLY, the instance fields its bases declare
  // (private ones excepted). Flags NONE select public fields, instance and static.
  template <class Marker>
  static std::vector<const FieldInfo*> GetFieldsWithAttribute(const TypeInfo& type,
                                                              FieldFlags flags = FieldFlags::NONE);
  // The selection alone, markers aside.
  static std::vector<const FieldInfo*> SelectFields(const TypeInfo& type, FieldFlags flags);
};

template <class Marker>
std::vector<const FieldInfo*> FieldAttributeFinder::GetFieldsWithAttribute(const TypeInfo& type, FieldFlags flags) {
  std::vector<const FieldInfo*> out;
  for (const FieldInfo* f : SelectFields(type, flags))
    for (const auto& marker : f->markers)
      if (marker && typeid(*marker) == typeid(Marker)) {
        out.push_back(f);
        break;
      }
  return out;
}
