#include "menu_backdrop.h"

using namespace irr;

namespace
{
// Half the window's width and height: a quarter of the pixels to fill, and
// the menu's layers on top are what the eye reads.
const u32 kShrink = 2;
const auto kPeriod = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
    std::chrono::duration<double>(1.0 / MenuBackdrop::kWorldFps));
} // namespace

MenuBackdrop::MenuBackdrop(video::IVideoDriver* driver) : driver(driver) {}

MenuBackdrop::~MenuBackdrop()
{
    if (picture)
        driver->removeTexture(picture);
}

bool MenuBackdrop::draw(scene::ISceneManager* smgr)
{
    if (!fitPicture())
        return false;
    if (!fresh())
    {
        drawWorld(smgr);
        // On the beat, not from now: the loop wakes a menu frame at a time,
        // and a world due just after one wake would wait for the next.
        const Clock::time_point now = Clock::now();
        dueAt = kept && now - dueAt < kPeriod ? dueAt + kPeriod : now + kPeriod;
        kept = true;
    }
    stretchPicture();
    return true;
}

bool MenuBackdrop::fresh() const
{
    // A few milliseconds early is on time: the loop's wakes wander by as much.
    return kept && picture && driver->getScreenSize() == windowSize &&
           Clock::now() + std::chrono::milliseconds(4) < dueAt;
}

bool MenuBackdrop::fitPicture()
{
    if (unsupported)
        return false;
    const core::dimension2du size = driver->getScreenSize();
    if (picture && size == windowSize)
        return true;
    if (picture)
        driver->removeTexture(picture);
    picture = nullptr;
    kept = false;
    windowSize = size;
    if (driver->queryFeature(video::EVDF_RENDER_TO_TARGET) && size.Width >= kShrink &&
        size.Height >= kShrink)
        picture = driver->addRenderTargetTexture(
            core::dimension2du(size.Width / kShrink, size.Height / kShrink), "menu backdrop");
    unsupported = picture == nullptr;
    return !unsupported;
}

void MenuBackdrop::drawWorld(scene::ISceneManager* smgr)
{
    driver->setRenderTarget(picture, true, true, video::SColor(255, 0, 0, 0));
    smgr->drawAll();
    // Back to the window, whose picture this frame has only begun.
    driver->setRenderTarget(nullptr, false, false);
    ++draws;
}

void MenuBackdrop::stretchPicture()
{
    // Filtered, or each picture's pixel would show as a square of four.
    video::SMaterial& material = driver->getMaterial2D();
    material.TextureLayer[0].BilinearFilter = true;
    driver->enableMaterial2D(true);
    const core::dimension2du& size = picture->getSize();
    driver->draw2DImage(picture,
                        core::rect<s32>(0, 0, static_cast<s32>(windowSize.Width),
                                        static_cast<s32>(windowSize.Height)),
                        core::rect<s32>(0, 0, static_cast<s32>(size.Width),
                                        static_cast<s32>(size.Height)));
    driver->enableMaterial2D(false);
    material.TextureLayer[0].BilinearFilter = false;
}
