// The implementation of the stb_image header (libstb-dev) that the PNG images use.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
