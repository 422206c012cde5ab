/*
 * Describes the component in one constant table and hands out its interface routines by number.
 * The table carries the entry points, LibraryNotify and GetComponentInterface, beside the
 * operation list. Routines of different signatures leave through one common pointer type, so the
 * number alone tells a caller which signature to call.
 */
#include "zipcomponent/ZipComponent.h"

#include "zipcomponent/ExtractArchive.h"
#include "zipcomponent/HostLink.h"
#include "zipcomponent/ZipComponentWindow.h"

namespace {

std::int32_t __stdcall AnswerInterface4(std::uint32_t, std::uint32_t, std::uint32_t,
                                        std::uint32_t* out) {
  if (out != nullptr) {
    *out = 0;
  }
  return 0;
}

std::int32_t __stdcall AnswerInterface5(std::uint32_t) {
  return 0;
}

std::int32_t __stdcall AnswerInterface6(std::uint32_t, std::uint32_t, std::uint32_t) {
  return 0;
}

// The cast drops the signature: a caller must convert the pointer back to the routine's own type
// before calling it.
template <typename Routine>
InterfaceRoutine AsInterfaceRoutine(Routine routine) {
  return reinterpret_cast<InterfaceRoutine>(routine);
}

constexpr ComponentOperation kZipOperations[] = {
    {kExtractArchiveOperationName, &ExtractArchive},
};

constexpr ComponentKind kZipKind = {
    kZipKindName,
    kZipEnglishTag,
    kZipKindFlags,
    &LibraryNotify,
    &GetComponentInterface,
    kZipOperations,
    static_cast<std::int32_t>(sizeof(kZipOperations) / sizeof(kZipOperations[0])),
};

}  // namespace

InterfaceRoutine __stdcall GetComponentInterface(std::int32_t interfaceNumber) {
  static_assert(kCreateComponentWindowInterface == 1);
  switch (interfaceNumber) {
    case kCreateComponentWindowInterface: {
      // Assigning to the typed pointer first lets the compiler check the signature, which the cast
      // would otherwise hide.
      CreateComponentWindowRoutine routine = &CreateComponentWindow;
      return AsInterfaceRoutine(routine);
    }
    case kStoredSettingsInterface: {
      Interface4Routine routine = &AnswerInterface4;
      return AsInterfaceRoutine(routine);
    }
    case kObjectPlacedInterface: {
      Interface5Routine routine = &AnswerInterface5;
      return AsInterfaceRoutine(routine);
    }
    case kFormBuiltInterface: {
      Interface6Routine routine = &AnswerInterface6;
      return AsInterfaceRoutine(routine);
    }
    default:
      return nullptr;
  }
}

// The table has static storage, so the reference stays valid after the call.
const ComponentKind& ZipComponentKind() {
  return kZipKind;
}
