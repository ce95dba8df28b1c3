#pragma once
// CollectionUtils: small list helpers shared by the user-interface framework.
namespace CollectionUtils {

// True when `list` is absent or holds nothing.
template <class List>
bool IsNullOrEmpty(const List* list) {
  return !list || list->empty();
}

}  // namespace CollectionUtils
