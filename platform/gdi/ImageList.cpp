/*
 * Holds an image list's pictures as separate, equally sized surfaces in a vector. It changes that
 * vector in three ways: cutting a strip into pictures, replacing or appending one picture, and
 * removing one or all. In replace and remove, index -1 means append and clear-all; any other
 * out-of-range index fails.
 */
#include "platform/gdi/ImageList.h"

#include <algorithm>

namespace lumo::gdi {

int ImageList::addStrip(const Surface& strip)
{
    if (m_width <= 0 || m_height <= 0 || strip.width() < m_width)
        return -1;
    const int first = count();
    // Images are cut left to right, and columns that do not fill a whole image are dropped. For
    // example, a 40-wide strip with width 16 yields images at 0 and 16 and loses the last 8
    // columns.
    for (int left = 0; left + m_width <= strip.width(); left += m_width) {
        Surface image(m_width, m_height, 0);
        for (int y = 0; y < std::min(m_height, strip.height()); ++y)
            for (int x = 0; x < m_width; ++x)
                image.setPixel(x, y, strip.pixel(left + x, y));
        m_images.push_back(std::move(image));
    }
    return first;
}

int ImageList::replace(int index, Surface&& image)
{
    if (index == -1) {
        m_images.push_back(std::move(image));
        return count() - 1;
    }
    if (index < 0 || index >= count())
        return -1;
    m_images[index] = std::move(image);
    return index;
}

bool ImageList::remove(int index)
{
    if (index == -1) {
        m_images.clear();
        return true;
    }
    if (index < 0 || index >= count())
        return false;
    m_images.erase(m_images.begin() + index);
    return true;
}

} // namespace lumo::gdi
