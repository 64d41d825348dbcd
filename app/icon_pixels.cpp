// SPDX-License-Identifier: MIT
// Build tool: writes the pixels of an image file as raw bytes, four to a pixel (red, green, blue,
// alpha, not premultiplied), row after row from the top. The program embeds these bytes as its
// icon, so that at run time the icon is made from pixels in memory without reading an image file.
//
//   icon_pixels INPUT OUTPUT SIZE     (fails unless INPUT is SIZE x SIZE pixels)
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: icon_pixels INPUT OUTPUT SIZE\n");
    return 2;
  }
  const int size = std::atoi(argv[3]);
  const QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull()) {
    std::fprintf(stderr, "icon_pixels: cannot read %s\n", argv[1]);
    return 1;
  }
  if (image.width() != size || image.height() != size) {
    std::fprintf(stderr, "icon_pixels: %s is %d x %d pixels, not %d x %d\n", argv[1], image.width(),
                 image.height(), size, size);
    return 1;
  }
  const QImage pixels = image.convertToFormat(QImage::Format_RGBA8888);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  bool written = true;
  for (int y = 0; y < size; ++y)
    written = written && std::fwrite(pixels.constScanLine(y), 4, size, out) == static_cast<std::size_t>(size);
  if (std::fclose(out) != 0 || !written) {
    std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
