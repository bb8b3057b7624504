#pragma once

#include "WindowFixture.h"

#include <QObject>
#include <memory>

// A test of the window: a fresh fixture for every test function, destroyed
// after it with the tasks it left for the next turn.
class WindowTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<WindowFixture> f;

private Q_SLOTS:
    void initTestCase() { WindowFixture::setUpApplication(); }
    void init() { f = std::make_unique<WindowFixture>(); }
    void cleanup() {
        f.reset();
        WindowFixture::turn();
    }
};
