#pragma once

#include "StatusItem.h"

#include <memory>

// The desktop's tray, where status items are put.
class StatusBar {
public:
    virtual ~StatusBar() = default;
    // A new item with an empty menu. Where no tray is there yet, the item
    // shows once one appears.
    virtual std::unique_ptr<StatusItem> addItem(StatusItem::Handlers handlers) = 0;
};
