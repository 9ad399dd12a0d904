#pragma once
// QV_ADDRESS_SANITIZER is 1 in a build with the address sanitizer (GCC or Clang), else 0. Free lists that
// keep blocks for reuse step aside then, so the sanitizer still sees every use after free.
#if defined(__SANITIZE_ADDRESS__)
#define QV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef QV_ADDRESS_SANITIZER
#define QV_ADDRESS_SANITIZER 0
#endif
