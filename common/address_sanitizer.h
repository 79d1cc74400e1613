// SPOTSCENE_ADDRESS_SANITIZER is defined in a build with AddressSanitizer, whatever the
// compiler (GCC and MSVC say so with __SANITIZE_ADDRESS__, clang with __has_feature).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define SPOTSCENE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPOTSCENE_ADDRESS_SANITIZER 1
#endif
#endif
