#pragma once

#include <rk/os/Export.h>
#include <rk/render/RkInstance.h>

#include <map>
#include <memory>

/// What the renderer keeps for one character: its custom skin colour.
class RK_EXPORT RkCharData {
public:
    void SetCustomColor(const float& r, const float& g, const float& b, const float& a);
    void GetCustomColor(float& r, float& g, float& b, float& a) const;
    void _reset();

private:
    float m_colour[4] = {1, 1, 1, 1};
};

/// Per-character data by render id. Made and owned by RkRender; host thread only.
class RK_EXPORT CRenderMgr : public RkInstance<CRenderMgr> {
public:
    /// A new render id, never -1.
    int AttachCharData();
    /// Null for an unknown id.
    RkCharData* GetCharData(int id);
    /// Resets and forgets the data of that id.
    void _detach(int id);

private:
    std::map<int, std::unique_ptr<RkCharData>> m_data;
    int m_nextId = 0;
};

template <>
CRenderMgr* RkInstance<CRenderMgr>::s_instance;
