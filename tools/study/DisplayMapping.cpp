/*
 * Turns float images into 8-bit pictures together with a short text saying how values became grey
 * levels. Show does the work for colour and single channels: it picks one of four mappings
 * (constant, no finite value, all values 0 or more, some negative) from a first scan, and Paint
 * then writes the pixels through the mapping it is handed. Depth has its own mapping because its
 * cleared value must stand apart, but it shares Paint, Grey and the number formatting. The alpha
 * functions at the end judge from the values whether the channel deserves a picture or just a
 * note, and convert between 8-bit and float.
 */
#include "DisplayMapping.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace {

const uint8_t notFinite[3] = {255, 0, 255};
const double percentile = 0.99;
const float farthestGrey = 0.2f;
const double rareShare = 0.05;  // an alpha that differs from its usual value in fewer pixels  // depth: the cleared value's black stays apart from it

// From 1000 up to 1e7 the value is rounded to a whole number and digits is ignored; elsewhere
// digits counts significant digits, so 0.12345 with 3 gives 0.123.
std::string Number(float value, int digits)
{
    char text[32];
    // Whole numbers up to millions read better without an exponent: 1010, not 1.01e+03.
    if (std::fabs(value) >= 1000.0f && std::fabs(value) < 1e7f)
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    else
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    return text;
}

// Two ends of a range with as few digits as keep them apart.
std::pair<std::string, std::string> RangeEnds(float low, float high)
{
    // Both ends get the same number of digits: 0.9991 and 0.9994 are both 0.999 at three digits,
    // so four are used.
    for (int digits = 3; digits < 9; ++digits) {
        std::string a = Number(low, digits), b = Number(high, digits);
        if (a != b)
            return {a, b};
    }
    // Reached when no shorter form differs, as with equal ends; nine significant digits are enough
    // to tell two floats apart.
    return {Number(low, 9), Number(high, 9)};
}

uint8_t Grey(float fraction)
{
    return static_cast<uint8_t>(std::lround(255.0f * std::clamp(fraction, 0.0f, 1.0f)));
}

// Filling with 255 also sets the alpha byte, which Paint leaves alone, so the pictures come out
// opaque.
Image Blank(const FloatImage& image)
{
    Image picture;
    picture.width = image.width;
    picture.height = image.height;
    picture.pixels.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
    return picture;
}

// Compares with the pixel at (0, 0) and stops at the first difference. NaN is unequal to itself,
// so two NaNs are matched explicitly; otherwise an image full of them would not count as constant.
// Callers rule out empty images first, since they go on to read pixel (0, 0).
bool EveryPixelTheSame(const FloatImage& image, const std::vector<int>& channels)
{
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            for (int c : channels) {
                float value = image.At(x, y, c), first = image.At(0, 0, c);
                if (!(value == first) && !(std::isnan(value) && std::isnan(first)))
                    return false;
            }
        }
    }
    return true;
}

// Writes grey (one channel) or colour (three) from the channels through map(value, channel
// position), magenta where a value is not finite; returns how many pixels were not finite.
template <typename Map>
long Paint(const FloatImage& image, const std::vector<int>& channels, Image& picture, Map map)
{
    long bad = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t* pixel = &picture.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
            bool finite = true;
            // One value that is not finite in the listed channels marks the whole pixel, which is
            // counted once however many of its channels are affected.
            for (int c : channels)
                finite = finite && std::isfinite(image.At(x, y, c));
            if (!finite) {
                std::copy(notFinite, notFinite + 3, pixel);
                ++bad;
                continue;
            }
            for (int i = 0; i < 3; ++i) {
                // With a single channel the three colour bytes take the same value; position is
                // the index into channels, not the channel number, so a mapping can use it to look
                // up its own per-channel ranges.
                size_t position = channels.size() == 1 ? 0 : static_cast<size_t>(i);
                pixel[i] = Grey(map(image.At(x, y, channels[position]), position));
            }
        }
    }
    return bad;
}

std::string NotFiniteNote(long bad)
{
    return bad == 0 ? "" : "; " + std::to_string(bad) + " not finite (magenta)";
}

DisplayedImage Show(const FloatImage& image, const std::vector<int>& channels)
{
    DisplayedImage shown;
    shown.picture = Blank(image);
    if (image.width == 0 || image.height == 0)
        return shown;
    const char* const names[] = {"R", "G", "B"};

    if (EveryPixelTheSame(image, channels)) {
        shown.constant = true;
        // The value goes through unscaled, as a range of zero width offers nothing to scale by;
        // Grey clamps it.
        long bad = Paint(image, channels, shown.picture, [](float value, size_t) { return value; });
        std::string values;
        // Equal channels are stated once, as "constant 0.5"; differing ones are listed, as
        // "constant (0.5, 0.25, 1)".
        bool allEqual = true;
        for (int c : channels)
            allEqual = allEqual && image.At(0, 0, c) == image.At(0, 0, channels[0]);
        if (allEqual) {
            values = Number(image.At(0, 0, channels[0]), 3);
        } else {
            for (size_t i = 0; i < channels.size(); ++i)
                values += (i ? ", " : "(") + Number(image.At(0, 0, channels[i]), 3);
            values += ")";
        }
        shown.mapping = "constant " + values + NotFiniteNote(bad);
        return shown;
    }

    // Starting at the opposite infinities lets the first finite value replace both ends; a channel
    // without one keeps them, which the test after the scan relies on.
    std::vector<float> low(channels.size(), INFINITY), high(channels.size(), -INFINITY);
    std::vector<float> brightest;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            float pixelHigh = -INFINITY;
            for (size_t i = 0; i < channels.size(); ++i) {
                float value = image.At(x, y, channels[i]);
                if (!std::isfinite(value))
                    continue;
                low[i] = std::min(low[i], value);
                high[i] = std::max(high[i], value);
                pixelHigh = std::max(pixelHigh, value);
            }
            // Pixels with nothing above 0 stay out of the percentile; a mostly black image would
            // otherwise get a white point at or near 0. It also ensures that white is greater than
            // 0 when it divides below.
            if (pixelHigh > 0.0f)
                brightest.push_back(pixelHigh);
        }
    }
    const float lowest = *std::min_element(low.begin(), low.end());
    const float highest = *std::max_element(high.begin(), high.end());
    // The infinities survive the minimum and maximum only if no listed channel had a finite value.
    // Paint then covers the picture in magenta and does not call the mapping.
    if (!std::isfinite(lowest) || !std::isfinite(highest)) {
        long bad = Paint(image, channels, shown.picture, [](float, size_t) { return 0.0f; });
        shown.mapping = "no finite value" + NotFiniteNote(bad);
        return shown;
    }

    if (lowest >= 0.0f) {
        float white = 1.0f;  // zeros among values that are not finite
        // For 200 values the rank is 198, so index 197 is taken; for 10 it is 10, the maximum. The
        // 1e-6 keeps a product that lands a hair above a whole number from being rounded up to the
        // next rank. nth_element reorders brightest, which has no further use.
        if (!brightest.empty()) {
            // The nearest rank: the smallest value with 99% of the values at or below it.
            const double rank = std::ceil(percentile * static_cast<double>(brightest.size()) - 1e-6);
            auto at = brightest.begin() + std::max(0L, static_cast<long>(rank) - 1);
            std::nth_element(brightest.begin(), at, brightest.end());
            white = std::min(*at, highest);
        }
        long bad = Paint(image, channels, shown.picture, [&](float value, size_t) { return value / white; });
        auto values = RangeEnds(lowest, highest);
        shown.mapping = "values " + values.first + " to " + values.second + "; black 0, white " +
                        (white < highest ? Number(white, 3) + " (99th percentile)" : values.second + " (max)") +
                        NotFiniteNote(bad);
        return shown;
    }

    // With a range of -2 to 6, a value of 0 becomes 2 / 8 = 0.25, grey 64. A channel that is flat
    // while others vary keeps its value, which avoids dividing by zero.
    long bad = Paint(image, channels, shown.picture, [&](float value, size_t i) {
        return high[i] > low[i] ? (value - low[i]) / (high[i] - low[i]) : value;
    });
    std::string ranges;
    for (size_t i = 0; i < channels.size(); ++i) {
        std::string range;
        if (high[i] > low[i]) {
            auto ends = RangeEnds(low[i], high[i]);
            range = ends.first + " to " + ends.second;
        } else {
            range = "all " + Number(low[i], 3);
        }
        ranges += (i ? ", " : "") + (channels.size() == 1 ? range : std::string(names[i]) + " " + range);
    }
    shown.mapping = ranges + (channels.size() == 1 ? ": black to white" : ": each black to white") + NotFiniteNote(bad);
    return shown;
}

}  // namespace

DisplayedImage ShowColour(const FloatImage& image)
{
    // With one or two channels there is no colour to show, so the first channel is shown as grey.
    if (image.channels < 3)
        return Show(image, {0});
    // Steps pixel by pixel and compares the first three channels exactly, ignoring a fourth; the
    // first difference ends the loop.
    bool grey = true;
    for (size_t i = 0; grey && i < image.values.size(); i += static_cast<size_t>(image.channels))
        grey = image.values[i] == image.values[i + 1] && image.values[i] == image.values[i + 2];
    if (!grey)
        return Show(image, {0, 1, 2});
    // One value in three channels (a luminance) reads better as one range.
    DisplayedImage shown = Show(image, {0});
    if (!shown.constant)
        shown.mapping = "R = G = B, " + shown.mapping;
    return shown;
}

DisplayedImage ShowChannel(const FloatImage& image, int channel)
{
    return Show(image, {channel});
}

DisplayedImage ShowDepth(const FloatImage& image)
{
    DisplayedImage shown;
    shown.picture = Blank(image);
    if (image.width == 0 || image.height == 0)
        return shown;
    if (EveryPixelTheSame(image, {0})) {
        shown.constant = true;
        Paint(image, {0}, shown.picture, [](float value, size_t) { return value; });
        const float value = image.At(0, 0, 0);
        shown.mapping = value >= 1.0f ? "all 1 (cleared)" : "constant " + Number(value, 4);
        return shown;
    }
    float nearest = INFINITY, farthest = -INFINITY;
    bool cleared = false;
    // Goes through all stored values and not just channel 0, so it counts on depth being the
    // image's only channel. Values of 1 or more are kept out of the range, or the cleared
    // background would squeeze the drawn depths together.
    for (float value : image.values) {
        if (value >= 1.0f) {
            cleared = true;
        } else if (std::isfinite(value)) {
            nearest = std::min(nearest, value);
            farthest = std::max(farthest, value);
        }
    }
    long bad = Paint(image, {0}, shown.picture, [&](float value, size_t) {
        if (value >= 1.0f)
            return 0.0f;
        // A single drawn depth beside cleared pixels has no range to divide by and is shown white.
        if (farthest <= nearest)
            return 1.0f;
        // The drawn range maps to 1 down to 0.2. From 0.9 to 0.98, a depth of 0.94 gives 1 - 0.8 *
        // 0.5 = 0.6, grey 153, and the farthest gives 51, well clear of the black used for cleared
        // pixels.
        return 1.0f - (1.0f - farthestGrey) * (value - nearest) / (farthest - nearest);
    });
    auto ends = RangeEnds(nearest, farthest);
    shown.mapping = farthest > nearest ? ends.first + " (white) to " + ends.second + " (dark grey)"
                                       : ends.first + " (white)";
    if (cleared)
        shown.mapping += "; 1 (cleared) black";
    shown.mapping += NotFiniteNote(bad);
    return shown;
}

Image AlphaAsGrey(const Image& image)
{
    Image grey = image;
    for (size_t i = 0; i < grey.pixels.size(); i += 4) {
        grey.pixels[i] = grey.pixels[i + 1] = grey.pixels[i + 2] = image.pixels[i + 3];
        // The alpha has been copied into the colour bytes, so the picture itself is made opaque.
        grey.pixels[i + 3] = 255;
    }
    return grey;
}

FloatImage ToFloat(const Image& image)
{
    FloatImage floats;
    floats.width = image.width;
    floats.height = image.height;
    floats.channels = 4;
    floats.values.reserve(image.pixels.size());
    for (uint8_t value : image.pixels)
        floats.values.push_back(value / 255.0f);
    return floats;
}

AlphaSummary SummariseAlpha(const FloatImage& image)
{
    AlphaSummary summary;
    if (image.channels < 4 || image.values.empty())
        return summary;
    float low = INFINITY, high = -INFINITY;
    bool onlyZeroAndOne = true, sameAsRed = true;
    // Steps by four, so the values must be interleaved in fours. The tests after this loop are
    // ordered and the first that fits decides, from the plainest description to the most costly.
    for (size_t i = 0; i < image.values.size(); i += 4) {
        const float alpha = image.values[i + 3];
        low = std::min(low, alpha);
        high = std::max(high, alpha);
        onlyZeroAndOne = onlyZeroAndOne && (alpha == 0.0f || alpha == 1.0f);
        sameAsRed = sameAsRed && alpha == image.values[i];
    }
    if (low == high) {
        summary.note = low == 1.0f ? "" : "alpha constant " + Number(low, 3);
    } else if (onlyZeroAndOne) {
        summary.note = "alpha 0 or 1 only";
    } else if (sameAsRed) {
        // Compares relative to the size of the values: up to magnitude 1 a spread of 2/255, about
        // 0.0078, still counts as rounding; at magnitude 10 it is about 0.078.
        summary.note = "alpha the same as red";
    } else if (high - low <= 2.0f / 255.0f * std::max({1.0f, std::fabs(low), std::fabs(high)})) {
        // Rounding: a spread that 8 bits would hardly show.
        auto ends = RangeEnds(low, high);
        summary.note = "alpha " + ends.first + " to " + ends.second;
    } else {
        // One value nearly everywhere, as where a blur reads past a clamped edge, is no data.
        std::map<float, size_t> counts;
        for (size_t i = 3; i < image.values.size(); i += 4)
            ++counts[image.values[i]];
        // The most frequent exact value; on a tie the smallest, as the map is sorted and
        // max_element keeps the first.
        auto common = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
        size_t others = 0;
        for (size_t i = 3; i < image.values.size(); i += 4)
            others += std::fabs(image.values[i] - common->first) > 2.0f / 255.0f;
        // Pixels within 2/255 of the common value do not count as different, so rounding around it
        // does not raise the share. With 1000 pixels, 16 others give 1.6 % and a note, while 50
        // reach the 5 % limit and call for a picture.
        const double share = static_cast<double>(others) / static_cast<double>(image.values.size() / 4);
        if (share < rareShare) {
            auto ends = RangeEnds(low, high);
            summary.note = "alpha " + Number(common->first, 3) + " but in " + Number(static_cast<float>(100.0 * share), 2) +
                           " % of the pixels (" + ends.first + " to " + ends.second + ")";
        } else {
            summary.worthAPicture = true;
        }
    }
    return summary;
}
