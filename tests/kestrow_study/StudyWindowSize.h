// The study windows' size: they open small enough for a 1024 x 768 screen
// with a window frame and a task bar, and their table and charts follow the
// window when it is made larger or smaller.
#pragma once

#include <QCoreApplication>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace study::test {

inline void ExpectPartsFollowTheWindow(QWidget& window, const std::vector<QWidget*>& parts)
{
    EXPECT_LE(window.width(), 990);
    EXPECT_LE(window.height(), 670);
    // Small enough for a 1280 x 720 screen (1920 x 1080 at 150 %) with a
    // frame and a task bar.
    const QSize smallest = window.minimumSizeHint().expandedTo(window.minimumSize());
    EXPECT_LE(smallest.width(), 1000);
    EXPECT_LE(smallest.height(), 600);

    window.show();
    QCoreApplication::processEvents();
    std::vector<QSize> opened;
    for (QWidget* p : parts)
        opened.push_back(p->size());

    window.resize(window.size() + QSize(300, 200));
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_GT(parts[i]->width(), opened[i].width()) << parts[i]->metaObject()->className();
        EXPECT_GT(parts[i]->height(), opened[i].height()) << parts[i]->metaObject()->className();
    }

    window.resize(smallest);
    QCoreApplication::processEvents();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string what = parts[i]->metaObject()->className();
        EXPECT_TRUE(parts[i]->width() < opened[i].width() || parts[i]->height() < opened[i].height()) << what;
        EXPECT_TRUE(QRect(QPoint(0, 0), window.size())
                        .contains(QRect(parts[i]->mapTo(&window, QPoint(0, 0)), parts[i]->size())))
            << what;
    }
}

} // namespace study::test
