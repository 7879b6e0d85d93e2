#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "MetafileFixture.h"
#include "core/SetupError.h"
#include "platform/Metafile.h"

namespace {

using namespace metafile_fixture;

// A drawing of `records` records in groups of ten: a pen and a brush made, selected and deleted,
// and small shapes with them, spread over the picture as a clip-art drawing would be.
QByteArray Drawing(int records) {
  WmfBuilder drawing;
  drawing.Window(1000, 1000);
  for (int group = 0; group < records / 10; ++group) {
    const int x = group * 37 % 900;
    const int y = group * 53 % 900;
    drawing.Pen(qRgb(group % 256, 40, 200), 2);
    drawing.SolidBrush(qRgb(230, group % 256, 20));
    drawing.Select(0);
    drawing.Select(1);
    drawing.Rectangle(x, y, x + 40, y + 30);
    drawing.Record(0x0418, {std::uint16_t(y + 60), std::uint16_t(x + 50), std::uint16_t(y + 20),
                            std::uint16_t(x + 10)});
    drawing.Record(0x0324, {3, std::uint16_t(x), std::uint16_t(y + 90), std::uint16_t(x + 50),
                            std::uint16_t(y + 40), std::uint16_t(x + 90), std::uint16_t(y + 90)});
    drawing.Record(0x0214, {std::uint16_t(y), std::uint16_t(x)});
    drawing.Record(0x01F0, {0});
    drawing.Record(0x01F0, {1});
  }
  return drawing.Bytes(true, 1000, 1000, 2);
}

void DecodesAWindowsMetafile(benchmark::State& state) {
  const QByteArray bytes = Drawing(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const QImage image = DecodeMetafile(bytes, MetafileKind::Windows, QStringLiteral("side.wmf"));
    benchmark::DoNotOptimize(image.constBits());
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(DecodesAWindowsMetafile)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The costliest points there are, polygons of 8,000 zigzag points across the picture, at half
// the point cap and at the cap, filled only and with a pen 5 pixels wide (which costs an outline
// of its own): the time should double, and stay under a second.
template <MetafileKind kind>
void DrawsZigzagPolygons(benchmark::State& state) {
  const auto polygons = static_cast<int>(state.range(0));
  const auto pen = static_cast<int>(state.range(1));
  const QByteArray bytes = kind == MetafileKind::Enhanced ? EnhancedZigzags(polygons, 8000, pen)
                                                          : WindowsZigzags(polygons, 8000, pen);
  for (auto _ : state) {
    const QImage image = DecodeMetafile(bytes, kind, QStringLiteral("side.x"));
    benchmark::DoNotOptimize(image.constBits());
  }
  state.counters["points"] = polygons * 8000;
}
BENCHMARK(DrawsZigzagPolygons<MetafileKind::Enhanced>)
    ->ArgsProduct({{1, 2}, {0, 5}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(DrawsZigzagPolygons<MetafileKind::Windows>)
    ->ArgsProduct({{1, 2}, {0, 5}})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// A metafile beyond the cap is refused after a walk over its records that stops at the cap, so
// four and eight times the cap cost the same, and nothing is drawn.
template <MetafileKind kind>
void RefusesTooManyPoints(benchmark::State& state) {
  const auto polygons = static_cast<int>(state.range(0));
  const QByteArray bytes = kind == MetafileKind::Enhanced ? EnhancedZigzags(polygons, 8000)
                                                          : WindowsZigzags(polygons, 8000);
  for (auto _ : state) {
    try {
      DecodeMetafile(bytes, kind, QStringLiteral("side.x"));
      state.SkipWithError("drawn beyond the cap");
    } catch (const ESetupError&) {
    }
  }
}
BENCHMARK(RefusesTooManyPoints<MetafileKind::Enhanced>)->Arg(8)->Arg(16);
BENCHMARK(RefusesTooManyPoints<MetafileKind::Windows>)->Arg(8)->Arg(16);

}  // namespace

int main(int argc, char** argv) {
  // QPainter on a picture needs no window system; the offscreen one keeps the run headless.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
