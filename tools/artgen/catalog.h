#pragma once
// Every image the game carries, with its resource type, id and file.

#include <string>
#include <vector>

#include "canvas.h"

enum class Ground {
  kMagenta,      // transparent pixels stored as (255, 0, 255)
  kNearMagenta,  // transparent pixels stored as (254, 1, 254)
  kAlpha,        // a true alpha channel (the icon)
};

struct ImageResource {
  std::string type;
  int id;
  std::string file;  // relative to vornik/resources/
  Canvas image;
  Ground ground;
};

std::vector<ImageResource> MakeImageCatalog();
// The icon at sizes other than the 48 pixels of the resource, kept beside it for desktops.
std::vector<ImageResource> MakeIconVariants();
