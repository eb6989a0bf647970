#pragma once
// Small test videos written by hand: raw YUV 4:2:0 in the YUV4MPEG2 container, which libmpv
// reads without any codec. Every frame is flat grey of luma `luma(frame)`.
#include <QFile>
#include <QString>
#include <functional>

namespace ostrel_video_player::testing {

inline QString writeY4mClip(const QString& dir, int frames, int width = 64, int height = 48,
                            const std::function<int(int)>& luma = [](int f) { return f * 4; }) {
  QFile file(dir + "/clip.y4m");
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(QStringLiteral("YUV4MPEG2 W%1 H%2 F25:1 Ip A1:1 C420jpeg\n").arg(width).arg(height).toLatin1());
  for (int f = 0; f < frames; ++f) {
    file.write("FRAME\n");
    file.write(QByteArray(width * height, static_cast<char>(luma(f))));
    file.write(QByteArray(width * height / 2, static_cast<char>(128)));
  }
  return file.fileName();
}

}  // namespace ostrel_video_player::testing
