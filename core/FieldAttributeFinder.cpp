/*
 * Selects fields of a described type by access and binding flags, from the type's own list first
 * and then up its chain of parents.
 */
#include "core/FieldAttributeFinder.h"

std::vector<const FieldInfo*> FieldAttributeFinder::SelectFields(const TypeInfo& type, FieldFlags flags) {
  // Without this default, NONE would match no access and no binding, and the result would be
  // empty.
  if (flags == FieldFlags::NONE) flags = FieldFlags::PUBLIC | FieldFlags::INSTANCE | FieldFlags::STATIC;
  auto wanted = [flags](const FieldInfo& f) {
    // Protected and private fields both count as NON_PUBLIC.
    const bool access =
        f.access == FieldAccess::PUBLIC ? has_flag(flags, FieldFlags::PUBLIC) : has_flag(flags, FieldFlags::NON_PUBLIC);
    const bool binding = f.binding == FieldBinding::INSTANCE ? has_flag(flags, FieldFlags::INSTANCE)
                                                             : has_flag(flags, FieldFlags::STATIC);
    // Both tests must pass, so PUBLIC without INSTANCE or STATIC selects nothing.
    return access && binding;
  };
  std::vector<const FieldInfo*> out;
  for (const FieldInfo& f : type.fields)
    if (wanted(f)) out.push_back(&f);
  if (has_flag(flags, FieldFlags::DECLARED_ONLY)) return out;
  // What a base declares is inherited as instance state; its statics and its private fields
  // belong to the base alone.
  for (const TypeInfo* base = type.parent; base; base = base->parent)
    for (const FieldInfo& f : base->fields)
      if (f.binding == FieldBinding::INSTANCE && f.access != FieldAccess::PRIVATE && wanted(f)) out.push_back(&f);
  return out;
}
