#pragma once

// What a test needs to know about the sanitizer it may run under.

#if defined(__SANITIZE_ADDRESS__)
#define VM_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VM_ADDRESS_SANITIZED 1
#endif
#endif

#ifdef VM_ADDRESS_SANITIZED
#include <sanitizer/lsan_interface.h>
#endif

// Whether the tests run under AddressSanitizer. It keeps the blocks freed last
// in a quarantine of up to 256 MB instead of handing them out again, pads every
// block with redzones and keeps a shadow byte for every eight, so the resident
// memory of a sanitized process measures the sanitizer as much as the code.
#ifdef VM_ADDRESS_SANITIZED
inline constexpr bool AddressSanitized = true;
#else
inline constexpr bool AddressSanitized = false;
#endif

// A time bound a case is not about, in milliseconds: wide enough in a plain
// build on a loaded machine, and as many times wider again under the sanitizer
// as its checks slow the work down, so the bound the case is about trips first.
constexpr int LooseBoundMs(int PlainMs)
{
  return AddressSanitized ? 6 * PlainMs : PlainMs;
}

// Qt's widget and GUI libraries are built without exception cleanups, so an
// error that the program's application catches after it left a handler skips
// the destructors of the Qt frames it passed, such as the event's copy of its
// touch points. A test that throws through them on purpose leaves those
// behind; what it allocates meanwhile is not reported. (The count of a guarded
// pointer skipped so, made before, is listed in tools/sanitize/lsan.supp.)
class TThrowingThroughQt {
public:
  TThrowingThroughQt()
  {
#ifdef VM_ADDRESS_SANITIZED
    __lsan_disable();
#endif
  }
  ~TThrowingThroughQt()
  {
#ifdef VM_ADDRESS_SANITIZED
    __lsan_enable();
#endif
  }
  TThrowingThroughQt(const TThrowingThroughQt&) = delete;
  TThrowingThroughQt& operator=(const TThrowingThroughQt&) = delete;
};
