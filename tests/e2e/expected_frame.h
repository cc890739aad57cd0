#pragma once
// What the program should show, built from the world with the program's own composition.

#include <string>

#include "render/pixel_buffer.h"
#include "x_client.h"

// The buffer at the program's zoom, as the window shows it from its top-left corner.
Screenshot zoomedPicture(const PixelBuffer& buffer);

// Each pixel of the picture as a factor by factor block, as a scaled output shows it.
Screenshot scaledBy(const Screenshot& picture, int factor);

// The picture of the first frame after start-up.
Screenshot initialPicture();

// Where the screen differs from the picture, over the area that both cover: empty when
// nowhere, else the count and the first differing pixel.
std::string differences(const Screenshot& screen, const Screenshot& picture);
