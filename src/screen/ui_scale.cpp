#include "ui_scale.h"

#include "files/asset_files.h"

#include <cmath>

float interfaceScale(int windowHeight, float uiScale)
{
    // Never below the smallest font's size: its text would overrun a layout
    // drawn any smaller.
    float smallest = 1.0f;
    for (const asset::ScaledFont& font : asset::kScaledFonts)
        smallest = font.scale < smallest ? font.scale : smallest;
    const float scale = static_cast<float>(windowHeight) / static_cast<float>(kReferenceHeight) * uiScale;
    return scale < smallest ? smallest : scale;
}

int scaled(int pixels, float scale)
{
    return static_cast<int>(std::lround(static_cast<float>(pixels) * scale));
}

namespace
{
// The font nearest the scale, by ratio: 1.2 is nearer 1.25 than 1 is.
const asset::ScaledFont* nearestFont(float scale)
{
    const asset::ScaledFont* best = nullptr;
    float bestDistance = std::fabs(std::log(scale));
    for (const asset::ScaledFont& font : asset::kScaledFonts)
    {
        const float distance = std::fabs(std::log(scale / font.scale));
        if (distance < bestDistance)
        {
            best = &font;
            bestDistance = distance;
        }
    }
    return best;
}
} // namespace

const char* fontFileFor(float scale)
{
    const asset::ScaledFont* font = nearestFont(scale);
    return font ? font->file : asset::kFont;
}

float fontScaleFor(float scale)
{
    const asset::ScaledFont* font = nearestFont(scale);
    return font ? font->scale : 1.0f;
}
