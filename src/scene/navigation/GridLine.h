#pragma once

#include <cstdlib>

namespace OrvelEngine {

/// The cells of the Bresenham line from (x1, y1) to (x2, y2), both ends included, from the start on.
/// An error of exactly 0 steps the minor axis.
class GridLine {
public:
    GridLine(int x1, int y1, int x2, int y2) : m_x(x1), m_y(y1) {
        const int dx = std::abs(x2 - x1);
        const int dy = std::abs(y2 - y1);
        m_xMajor = dx >= dy;
        m_major = m_xMajor ? dx : dy;
        m_minor = m_xMajor ? dy : dx;
        m_stepX = x2 >= x1 ? 1 : -1;
        m_stepY = y2 >= y1 ? 1 : -1;
        m_error = 2 * m_minor - m_major;
    }

    int x() const { return m_x; }
    int y() const { return m_y; }
    /// Number of cells, both ends included.
    int cellCount() const { return m_major + 1; }
    /// Moves to the next cell; false, staying put, past the end.
    bool next() {
        if (m_done >= m_major)
            return false;
        ++m_done;
        const bool minorStep = m_error >= 0;
        m_error += minorStep ? 2 * (m_minor - m_major) : 2 * m_minor;
        if (m_xMajor) {
            m_x += m_stepX;
            if (minorStep)
                m_y += m_stepY;
        } else {
            m_y += m_stepY;
            if (minorStep)
                m_x += m_stepX;
        }
        return true;
    }

private:
    int m_x;
    int m_y;
    bool m_xMajor;
    int m_major;
    int m_minor;
    int m_stepX;
    int m_stepY;
    int m_error;
    int m_done = 0;
};

} // namespace OrvelEngine
