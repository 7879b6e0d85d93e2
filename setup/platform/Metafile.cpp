#include "platform/Metafile.h"

#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

#include <QPainter>
#include <QSvgRenderer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/SetupError.h"

namespace {

[[noreturn]] void Refuse(const QString& sourceName, const QString& reason) {
  throw ESetupError(
      QStringLiteral("The picture \"%1\" could not be read: %2").arg(sourceName, reason));
}

std::uint32_t Read32(QByteArrayView data, qsizetype at) {
  return qFromLittleEndian<std::uint32_t>(data.data() + at);
}

// libemf2svg trusts the record sizes it reads, so the record chain is walked here first: a header
// record with the signature, records that tile the data exactly, and the end record last.
bool IsWellFormedEnhanced(QByteArrayView data) {
  constexpr qsizetype kHeaderSize = 88;
  constexpr std::uint32_t kHeaderType = 1;
  constexpr std::uint32_t kEndType = 14;
  constexpr std::uint32_t kSignature = 0x464D4520;
  if (data.size() < kHeaderSize || data.size() > 0x7fffffff) return false;
  if (Read32(data, 0) != kHeaderType || Read32(data, 40) != kSignature) return false;
  qsizetype at = 0;
  std::uint32_t type = 0;
  while (at < data.size()) {
    if (data.size() - at < 8) return false;
    type = Read32(data, at);
    const std::uint32_t size = Read32(data, at + 4);
    if (size < 8 || size % 4 != 0 || size > static_cast<std::uint64_t>(data.size() - at)) {
      return false;
    }
    if (at == 0 && size < kHeaderSize) return false;
    if (type == kEndType && at + size != data.size()) return false;
    at += size;
  }
  return type == kEndType;
}

std::uint16_t Read16(QByteArrayView data, qsizetype at) {
  return qFromLittleEndian<std::uint16_t>(data.data() + at);
}

// libwmf allocates a buffer of the largest record size the header declares before it reads a
// record, so a 130-byte file could ask for gigabytes. Anything that is no header at all is left
// to the player to refuse.
bool DeclaresARecordBeyondTheData(QByteArrayView data) {
  constexpr qsizetype kPlaceableSize = 22;
  constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
  constexpr qsizetype kHeaderSize = 18;
  qsizetype at = 0;
  if (data.size() >= 4 && Read32(data, 0) == kPlaceableKey) at = kPlaceableSize;
  if (data.size() - at < kHeaderSize || Read16(data, at + 2) * 2 != kHeaderSize) return false;
  const std::uint64_t largestRecordBytes = std::uint64_t{Read32(data, at + 12)} * 2;
  return largestRecordBytes > static_cast<std::uint64_t>(data.size() - at);
}

QByteArray EnhancedToSvg(QByteArrayView data) {
  if (!IsWellFormedEnhanced(data)) return {};
  // The library takes a writable buffer; it gets a copy of its own.
  std::vector<char> contents(data.begin(), data.end());
  char emptyNamespace[] = "";
  generatorOptions options{};
  options.nameSpace = emptyNamespace;
  options.svgDelimiter = true;
  char* svg = nullptr;
  std::size_t length = 0;
  const int ok = emf2svg(contents.data(), contents.size(), &svg, &length, &options);
  QByteArray result =
      ok != 0 && svg != nullptr ? QByteArray(svg, static_cast<qsizetype>(length)) : QByteArray();
  std::free(svg);
  return result;
}

// Owns one libwmf player; its memory, the SVG text included, goes with it.
class WmfPlayer {
 public:
  WmfPlayer() {
    wmfAPI_Options options{};
    options.function = wmf_svg_function;
    // The library's own reports would go to stderr; a refused file is reported by the caller.
    const unsigned long flags =
        WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (wmf_api_create(&api_, flags, &options) != wmf_E_None) api_ = nullptr;
  }
  ~WmfPlayer() {
    if (api_ == nullptr) return;
    if (opened_) wmf_mem_close(api_);
    wmf_api_destroy(api_);
  }
  WmfPlayer(const WmfPlayer&) = delete;
  WmfPlayer& operator=(const WmfPlayer&) = delete;

  QByteArray ToSvg(QByteArrayView data) {
    if (api_ == nullptr || data.size() > 0x7fffffff) return {};
    input_.assign(data.begin(), data.end());
    if (wmf_mem_open(api_, input_.data(), static_cast<long>(input_.size())) != wmf_E_None) {
      return {};
    }
    opened_ = true;
    wmfD_Rect box{};
    if (wmf_scan(api_, 0, &box) != wmf_E_None) return {};
    unsigned width = 0;
    unsigned height = 0;
    if (wmf_display_size(api_, &width, &height, 96, 96) != wmf_E_None) return {};
    wmf_svg_t* device = WMF_SVG_GetData(api_);
    device->out = wmf_stream_create(api_, nullptr);
    if (device->out == nullptr) return {};
    device->bbox = box;
    device->width = std::clamp(width, 1u, static_cast<unsigned>(kMetafileLongSide));
    device->height = std::clamp(height, 1u, static_cast<unsigned>(kMetafileLongSide));
    const wmf_error_t played = wmf_play(api_, 0, &box);
    char* text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api_, device->out, &text, &length);
    device->out = nullptr;
    if (played != wmf_E_None || text == nullptr) return {};
    return QByteArray(text, static_cast<qsizetype>(std::min<unsigned long>(length, 0x7fffffff)));
  }

 private:
  wmfAPI* api_ = nullptr;
  bool opened_ = false;
  std::vector<unsigned char> input_;
};

QSize RenderSize(QSizeF own) {
  if (!std::isfinite(own.width()) || !std::isfinite(own.height()) || own.width() <= 0 ||
      own.height() <= 0) {
    return {};
  }
  const double scale = kMetafileLongSide / std::max(own.width(), own.height());
  const auto side = [scale](double length) {
    return std::clamp(static_cast<int>(std::lround(length * scale)), 1, kMetafileLongSide);
  };
  return {side(own.width()), side(own.height())};
}

}  // namespace

QImage DecodeMetafile(QByteArrayView data, MetafileKind kind, const QString& sourceName) {
  const bool enhanced = kind == MetafileKind::Enhanced;
  QByteArray svg;
  if (enhanced) {
    svg = EnhancedToSvg(data);
  } else {
    if (DeclaresARecordBeyondTheData(data))
      Refuse(sourceName, QStringLiteral("its header declares a record larger than the file"));
    WmfPlayer player;
    svg = player.ToSvg(data);
  }
  const QString format =
      enhanced ? QStringLiteral("enhanced metafile") : QStringLiteral("Windows metafile");
  if (svg.isEmpty())
    Refuse(sourceName, QStringLiteral("it is not a %1 that can be shown").arg(format));
  QSvgRenderer renderer(svg);
  const QSize size = renderer.isValid() ? RenderSize(renderer.viewBoxF().size()) : QSize();
  if (size.isEmpty()) Refuse(sourceName, QStringLiteral("the %1 draws no picture").arg(format));
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) Refuse(sourceName, QStringLiteral("there is not enough memory"));
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  painter.end();
  return image;
}
