/*
 * Looks for the widget once at start; with none found the && stops before any file is read and
 * False is logged.
 */
#include "remote/ImagePackLoader.h"

#include <string>

#include "core/CustomDebug.h"
#include "engine/scene/node.h"
#include "remote/ImageDownloader.h"

void ImagePackLoader::on_start() {
  engine::RawImage* widget = rawImage ? rawImage.get() : node()->get_component<engine::RawImage>();
  const bool loaded = widget && ImageDownloader::loadImage(*widget, PICTURE);
  CustomDebug::Log(std::string("Load image:") + (loaded ? "True" : "False"));
}
