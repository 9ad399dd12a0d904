#pragma once
// Which build this is: a digest of the sources and the toolchain, written at build time.

namespace qv {

/// Sixteen hex digits; two builds share it only when they were made from the same sources the same way.
const char* BuildId();

}  // namespace qv
