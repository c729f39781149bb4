#include "gui/MenuPageCanvas.h"

#include "gui/RttDrawItem.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreTextureManager.h>

void cl_MenuPageCanvas::BeginPage(const Ogre::String& textureName)
{
    Ogre::TextureManager* textures = Ogre::TextureManager::getSingletonPtr();
    const Ogre::TexturePtr texture = textures ? textures->getByName(textureName, "INTERFACEDATA") : Ogre::TexturePtr();
    if (!texture)
        return;
    const Ogre::HardwarePixelBufferSharedPtr buffer = texture->getBuffer();
    const size_t size = Ogre::PixelUtil::getMemorySize(buffer->getWidth(), buffer->getHeight(), 1, Ogre::PF_A8R8G8B8);
    m_clear.assign(size, 0);
    buffer->blitFromMemory(
        Ogre::PixelBox(buffer->getWidth(), buffer->getHeight(), 1, Ogre::PF_A8R8G8B8, m_clear.data()));
}

float cl_MenuPageCanvas::MeasureText(const Ogre::String& text, float charHeight)
{
    size_t characters = 0;
    for (const char c : text)
        characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return 0.5f * charHeight * float(characters);
}

void cl_MenuPageCanvas::DrawText(st_RttDrawItem& item)
{
    item.width = MeasureText(item.text, item.charHeight);
    item.height = item.charHeight;
}
