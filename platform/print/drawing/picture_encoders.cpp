/*
 * Turns a drawn cairo RGB24 image surface into a picture file and hands its bytes to a sink.
 * EncodeSurface flushes the surface and picks the encoder by format name: cairo for PNG, libjpeg
 * for JPEG, a writer of its own for BMP, GraphicsMagick for the rest. The first three pass bytes
 * on as they are made, while the last builds the whole file in memory first. A sink that returns
 * false ends the encoding with an exception, and may by then hold part of a file.
 */
#include "platform/print/drawing/picture_encoders.h"

#include <Magick++.h>
#include <cairo.h>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/print/drawing/picture_codecs.h"

namespace print {
namespace {

constexpr int kDpi = 96;
constexpr std::size_t kChunk = std::size_t{1} << 16;

// The red, green and blue bytes of row r of an RGB24 surface (cairo keeps a pixel as 0x00RRGGBB).
template <class Put>
void EachPixel(cairo_surface_t* surface, int r, Put&& put) {
  // The stride counts bytes and may exceed width × 4, so the row is found on the byte pointer
  // before the cast. The shifts work on whole words and so hold for either byte order: 0x00112233
  // gives 0x11, 0x22, 0x33.
  const unsigned char* data = cairo_image_surface_get_data(surface) +
                              static_cast<std::ptrdiff_t>(r) * cairo_image_surface_get_stride(surface);
  const auto* row = reinterpret_cast<const std::uint32_t*>(data);
  const int width = cairo_image_surface_get_width(surface);
  for (int c = 0; c < width; ++c) put(c, (row[c] >> 16) & 0xFF, (row[c] >> 8) & 0xFF, row[c] & 0xFF);
}

void Refused() { throw std::runtime_error("无法写入图片"); }

void EncodePng(cairo_surface_t* surface, const PictureSink& sink) {
  const auto write = [](void* closure, const unsigned char* data, unsigned int length) {
    // Cairo stops at the first status that is not success and returns it from the call below,
    // which is how a refusing sink reaches Refused().
    return (*static_cast<const PictureSink*>(closure))(reinterpret_cast<const char*>(data), length)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
  };
  if (cairo_surface_write_to_png_stream(surface, write, const_cast<PictureSink*>(&sink)) != CAIRO_STATUS_SUCCESS)
    Refused();
}

// libjpeg's destination: a buffer handed to the sink whenever it is full.
struct JpegOut {
  // Must stay the first member: libjpeg hands the callbacks only a pointer to this manager, which
  // they cast back to the whole JpegOut.
  jpeg_destination_mgr manager{};
  const PictureSink* sink = nullptr;
  std::vector<JOCTET> buffer = std::vector<JOCTET>(kChunk);
  bool failed = false;
};

// libjpeg's errors end the encoding through this jump, never through exit().
struct JpegErrors {
  // First member for the same reason: error_exit casts the err pointer back to JpegErrors to find
  // the jump.
  jpeg_error_mgr manager{};
  std::jmp_buf jump{};
};

void EncodeJpeg(cairo_surface_t* surface, const PictureSink& sink) {
  jpeg_compress_struct info{};
  JpegErrors errors;
  JpegOut out;
  out.sink = &sink;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = [](j_common_ptr common) {
    std::longjmp(reinterpret_cast<JpegErrors*>(common->err)->jump, 1);
  };
  // Made before setjmp, like errors and out, so that a jump back skips no destructor and the
  // exception thrown there frees them all.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(cairo_image_surface_get_width(surface)) * 3);
  // Set before jpeg_create_compress, which can itself raise an error. Any libjpeg error from here
  // on lands in this branch, which frees the encoder and throws as an ordinary C++ exception.
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_compress(&info);
    Refused();
  }
  jpeg_create_compress(&info);
  out.manager.init_destination = [](j_compress_ptr c) {
    auto* o = reinterpret_cast<JpegOut*>(c->dest);
    o->manager.next_output_byte = o->buffer.data();
    o->manager.free_in_buffer = o->buffer.size();
  };
  out.manager.empty_output_buffer = [](j_compress_ptr c) -> boolean {
    auto* o = reinterpret_cast<JpegOut*>(c->dest);
    // When libjpeg calls this the whole buffer is due, whatever free_in_buffer says, so its full
    // size is sent and both fields are reset.
    if (!(*o->sink)(reinterpret_cast<const char*>(o->buffer.data()), o->buffer.size())) {
      o->failed = true;
      ERREXIT(c, JERR_FILE_WRITE);
    }
    o->manager.next_output_byte = o->buffer.data();
    o->manager.free_in_buffer = o->buffer.size();
    return TRUE;
  };
  out.manager.term_destination = [](j_compress_ptr c) {
    auto* o = reinterpret_cast<JpegOut*>(c->dest);
    // Only the filled part of the last buffer goes out: with 60000 of 65536 bytes still free, 5536
    // are sent.
    const std::size_t used = o->buffer.size() - o->manager.free_in_buffer;
    if (used > 0 && !(*o->sink)(reinterpret_cast<const char*>(o->buffer.data()), used)) ERREXIT(c, JERR_FILE_WRITE);
  };
  // Set only after jpeg_create_compress, which clears the struct except for its error handler.
  info.dest = &out.manager;
  info.image_width = static_cast<JDIMENSION>(cairo_image_surface_get_width(surface));
  info.image_height = static_cast<JDIMENSION>(cairo_image_surface_get_height(surface));
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  // Needs in_color_space set already, and resets quality and density, so those follow it.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 75, TRUE);  // the picture library's own default
  info.density_unit = 1;              // dots per inch
  info.X_density = info.Y_density = kDpi;
  jpeg_start_compress(&info, TRUE);
  for (int r = 0; r < static_cast<int>(info.image_height); ++r) {
    EachPixel(surface, r, [&row](int c, unsigned red, unsigned green, unsigned blue) {
      row[static_cast<std::size_t>(c) * 3] = static_cast<JSAMPLE>(red);
      row[static_cast<std::size_t>(c) * 3 + 1] = static_cast<JSAMPLE>(green);
      row[static_cast<std::size_t>(c) * 3 + 2] = static_cast<JSAMPLE>(blue);
    });
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Writes the remaining data and calls term_destination, so a sink refusing the last bytes still
  // jumps to the setjmp branch.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
}

void PutLittle(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A Windows bitmap of 24 bits a pixel: the file and information headers, then the rows from the
// bottom up, each padded to four bytes.
void EncodeBmp(cairo_surface_t* surface, const PictureSink& sink) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  // Rounds up to a multiple of four: 5 pixels take 15 bytes, and 18 with its low two bits cleared
  // is 16.
  const std::uint32_t rowBytes = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3U;
  // Multiplied in 64 bits so that the check below sees the true size; the header's size fields
  // hold only 32. The 54 is the two headers, 14 and 40 bytes.
  const std::uint64_t imageBytes = static_cast<std::uint64_t>(rowBytes) * static_cast<std::uint32_t>(height);
  if (imageBytes + 54 > UINT32_MAX) throw std::runtime_error("图片太大，不能保存为BMP");
  // Bitmaps state resolution in pixels per metre: 96 / 0.0254 is 3779.5, rounded to 3780.
  const std::uint32_t perMetre = static_cast<std::uint32_t>(kDpi / 0.0254 + 0.5);
  std::string header = "BM";
  PutLittle(header, static_cast<std::uint32_t>(imageBytes + 54), 4);
  PutLittle(header, 0, 4);
  PutLittle(header, 54, 4);
  PutLittle(header, 40, 4);
  PutLittle(header, static_cast<std::uint32_t>(width), 4);
  // A positive height tells readers the rows run from the bottom up, which the loop below must
  // match.
  PutLittle(header, static_cast<std::uint32_t>(height), 4);
  PutLittle(header, 1, 2);
  PutLittle(header, 24, 2);
  PutLittle(header, 0, 4);  // no compression
  PutLittle(header, static_cast<std::uint32_t>(imageBytes), 4);
  PutLittle(header, perMetre, 4);
  PutLittle(header, perMetre, 4);
  PutLittle(header, 0, 4);
  PutLittle(header, 0, 4);
  if (!sink(header.data(), header.size())) Refused();
  // Reused for each row. Pixels overwrite only the first width × 3 bytes, so the padding stays
  // zero.
  std::string row(rowBytes, '\0');
  for (int r = height - 1; r >= 0; --r) {
    EachPixel(surface, r, [&row](int c, unsigned red, unsigned green, unsigned blue) {
      // A bitmap stores blue first, the reverse of the order EachPixel gives.
      row[static_cast<std::size_t>(c) * 3] = static_cast<char>(blue);
      row[static_cast<std::size_t>(c) * 3 + 1] = static_cast<char>(green);
      row[static_cast<std::size_t>(c) * 3 + 2] = static_cast<char>(red);
    });
    if (!sink(row.data(), row.size())) Refused();
  }
}

void EncodeWithLibrary(cairo_surface_t* surface, const std::string& format, const PictureSink& sink) {
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int r = 0; r < height; ++r)
    EachPixel(surface, r, [&](int c, unsigned red, unsigned green, unsigned blue) {
      unsigned char* out = &rgb[(static_cast<std::size_t>(r) * width + c) * 3];
      out[0] = static_cast<unsigned char>(red), out[1] = static_cast<unsigned char>(green);
      out[2] = static_cast<unsigned char>(blue);
    });
  StartPictureLibrary();
  Magick::Blob blob;
  try {
    Magick::Image picture(static_cast<unsigned>(width), static_cast<unsigned>(height), "RGB", Magick::CharPixel,
                          rgb.data());
    // The image has its own copy of the pixels by now, so this buffer is freed before encoding
    // needs more memory.
    std::vector<unsigned char>().swap(rgb);
    picture.density(Magick::Geometry(kDpi, kDpi));
    picture.magick(format);
    picture.write(&blob);
  } catch (const Magick::Exception& e) {
    // Rethrown as a standard exception, so callers need not know the library's types. The sink has
    // received nothing at this point.
    throw std::runtime_error(std::string("无法生成图片：") + e.what());
  }
  if (!sink(static_cast<const char*>(blob.data()), blob.length())) Refused();
}

}  // namespace

void EncodeSurface(cairo_surface_t* surface, const std::string& format, const PictureSink& sink) {
  // Drawing still pending in cairo must reach the pixels before EachPixel reads them directly.
  cairo_surface_flush(surface);
  if (format == "PNG") EncodePng(surface, sink);
  else if (format == "JPEG") EncodeJpeg(surface, sink);
  else if (format == "BMP") EncodeBmp(surface, sink);
  else EncodeWithLibrary(surface, format, sink);
}

}  // namespace print
