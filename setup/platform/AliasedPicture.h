#pragma once
// A paint device that draws on a picture with antialiasing off, whatever the painter asks for.
// Qt SVG turns antialiasing on for every drawing; filling a shape with it costs about a hundred
// times as much as without, which a side picture stretched to the page does not need.

#include <QImage>
#include <QPaintDevice>
#include <memory>

class AliasedPaintEngine;

class AliasedPicture : public QPaintDevice {
 public:
  // Draws on `image`, which must outlive the device and every painter on it.
  explicit AliasedPicture(QImage& image);
  ~AliasedPicture() override;
  AliasedPicture(const AliasedPicture&) = delete;
  AliasedPicture& operator=(const AliasedPicture&) = delete;

  QPaintEngine* paintEngine() const override;

 protected:
  int metric(PaintDeviceMetric metric) const override;

 private:
  QImage& image_;
  std::unique_ptr<AliasedPaintEngine> engine_;
};
