// The Slashes file: weapon-trail looks, each spread over consecutive "Slash" elements of one Id.
#include "OrvelEngine/character/OvCharacterManager.h"

#include "data/XmlDocument.h"

#include <algorithm>

namespace OrvelEngine {
namespace {

/// Colour channels are written as integers from 0 to this.
constexpr int kChannelMax = 255;

/// The first element of a look: its Id was read already.
void parseLookStart(const data::XmlElement& element, OvSlashDesc& look) {
    element.read("Strips", look.Strips);
    element.read("Texture", look.Textures[0]);
    element.read("BlendMode", look.BlendModes[0]);
    int r = kChannelMax;
    int g = kChannelMax;
    int b = kChannelMax;
    element.read("R", r);
    element.read("G", g);
    element.read("B", b);
    look.Color = Ogre::ColourValue(static_cast<float>(r) / kChannelMax, static_cast<float>(g) / kChannelMax,
                                   static_cast<float>(b) / kChannelMax, 1.0f);
}

/// A colour channel as the file holds it: truncated, and kept within 0 to 255.
int channelOf(float value) {
    return static_cast<int>(std::clamp(value * kChannelMax, 0.0f, static_cast<float>(kChannelMax)));
}

void writeStrip(data::XmlOutElement out, const OvSlashDesc& look, int strip) {
    out.write("Id", look.Id)
        .write("Strips", look.Strips)
        .write("Texture", look.Textures[strip])
        .write("R", channelOf(look.Color.r))
        .write("G", channelOf(look.Color.g))
        .write("B", channelOf(look.Color.b))
        .write("BlendMode", look.BlendModes[strip]);
}

} // namespace

bool OvCharacterManager::loadXMLFile_Slash(const String& fileName) {
    data::XmlDocument document;
    if (fileName.empty() || !document.loadResource(fileName))
        return false;
    const data::XmlElement root = document.root("Slashes");
    if (!root)
        return false;
    m_mapSlashDescs.clear();
    // One record carries through the file: what an element leaves out keeps the value an earlier one gave,
    // also from one look to the next.
    OvSlashDesc look;
    const data::XmlElementRange elements = root.childrenFrom("Slash");
    auto element = elements.begin();
    while (element != elements.end()) {
        element->read("Id", look.Id);
        if (m_mapSlashDescs.count(look.Id)) {
            ++element;
            continue;
        }
        parseLookStart(*element, look);
        int strip = 1;
        for (++element; element != elements.end(); ++element) {
            unsigned int id = look.Id;
            element->read("Id", id);
            if (id != look.Id)
                break;
            if (strip < OvSlashDesc::kMaxStrips) {
                element->read("Texture", look.Textures[strip]);
                element->read("BlendMode", look.BlendModes[strip]);
                ++strip;
            }
        }
        m_mapSlashDescs[look.Id] = look;
    }
    return true;
}

bool OvCharacterManager::saveXMLFile_Slash(const String& path) {
    data::XmlDocument document;
    data::XmlOutElement root = document.createRoot("Slashes");
    for (const auto& [id, look] : m_mapSlashDescs) {
        if (id == 0) {
            writeStrip(root.append("Slash"), look, 0);
            continue;
        }
        for (int strip = 0; strip < OvSlashDesc::kMaxStrips; ++strip)
            if (!look.Textures[strip].empty())
                writeStrip(root.append("Slash"), look, strip);
    }
    return document.save(path);
}

} // namespace OrvelEngine
