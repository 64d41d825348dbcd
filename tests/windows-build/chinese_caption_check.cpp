// SPDX-License-Identifier: MIT
// Checks that Chinese text draws in the given font faces: each of the two characters of the
// Calculate button's caption must draw its own glyph, not the glyph a font shows for a character
// it lacks. A face without CJK glyphs passes only through a linked fallback font.
//   chinese_caption_check FACE...
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 32;

// The pixels of one character drawn in black on white, at the top left of a small bitmap.
std::vector<DWORD> Draw(HDC dc, const std::wstring& text) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return {};
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RECT all = {0, 0, kWidth, kHeight};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, 0, 0, text.c_str(), static_cast<int>(text.size()));
  GdiFlush();
  const DWORD* pixels = static_cast<const DWORD*>(bits);
  std::vector<DWORD> drawn(pixels, pixels + kWidth * kHeight);
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  return drawn;
}

bool HasInk(const std::vector<DWORD>& pixels) {
  for (const DWORD pixel : pixels) {
    if ((pixel & 0xFFFFFF) != 0xFFFFFF) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FACE...\n", argv[0]);
    return 2;
  }
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) {
    std::fprintf(stderr, "no memory device context\n");
    return 1;
  }
  int failures = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string face = argv[i];
    const std::wstring wide_face(face.begin(), face.end());  // face names here are ASCII
    // Regular and bold: the window's title is bold, and a bold face is linked on its own.
    for (const int weight : {FW_NORMAL, FW_BOLD}) {
      const char* weight_name = weight == FW_BOLD ? " bold" : "";
      // 13 px, the window font's height; no antialiasing, so the pixels do not depend on the
      // machine's font smoothing.
      HFONT font = CreateFontW(-13, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                               OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                               DEFAULT_PITCH, wide_face.c_str());
      HGDIOBJ previous = SelectObject(dc, font);
      const std::vector<DWORD> first = Draw(dc, L"\u786E");    // 确
      const std::vector<DWORD> second = Draw(dc, L"\u5B9A");   // 定
      const std::vector<DWORD> missing = Draw(dc, L"\uE000");  // private use: no font has it
      SelectObject(dc, previous);
      DeleteObject(font);

      const bool drawn = HasInk(first) && HasInk(second) && first != second && first != missing &&
                         second != missing;
      std::printf("%s%s: %s\n", face.c_str(), weight_name,
                  drawn ? "Chinese text draws" : "Chinese text does NOT draw");
      if (!drawn) ++failures;
    }
  }
  DeleteDC(dc);
  return failures == 0 ? 0 : 1;
}
