/*
 * Hands out character data records by number and keeps them until they are detached.
 * AttachCharData creates a record, and GetCharData finds it or returns null for an unknown id. The
 * map owns the records, so a pointer from GetCharData is good only until _detach is called with
 * that id.
 */
#include <rk/render/CRenderMgr.h>

RK_DEFINE_INSTANCE(CRenderMgr);

void RkCharData::SetCustomColor(const float& r, const float& g, const float& b, const float& a) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
}

void RkCharData::GetCustomColor(float& r, float& g, float& b, float& a) const {
    r = m_colour[0];
    g = m_colour[1];
    b = m_colour[2];
    a = m_colour[3];
}

void RkCharData::_reset() {
    SetCustomColor(1, 1, 1, 1);
}

// The counter only goes up, so the id of a detached record is not given to a new one.
int CRenderMgr::AttachCharData() {
    const int id = m_nextId++;
    m_data[id] = std::make_unique<RkCharData>();
    return id;
}

RkCharData* CRenderMgr::GetCharData(int id) {
    const auto found = m_data.find(id);
    return found == m_data.end() ? nullptr : found->second.get();
}

void CRenderMgr::_detach(int id) {
    const auto found = m_data.find(id);
    if (found == m_data.end())
        return;
    found->second->_reset();
    m_data.erase(found);
}
