// Deflate streams made whole by one call of a compressor, joined into one stream. The compressor
// marks the last block of what it makes as the last of the stream; for another piece to follow,
// that mark is cleared and an empty stored block brings the stream to a byte boundary, as the
// flush of a streaming compressor would.
#pragma once

#include <cstddef>

namespace xl::xlsx {

// The room a stream of size bytes needs to be left open.
inline constexpr std::size_t kOpenStreamGrowth = 5;

// Leaves the complete deflate stream in data[0, size) open for another to follow; room is the
// bytes data may hold (at least size + kOpenStreamGrowth). Returns the stream's new size, or 0
// when data holds no complete deflate stream.
std::size_t LeaveDeflateStreamOpen(unsigned char* data, std::size_t size, std::size_t room);

}  // namespace xl::xlsx
