/*
 * Makes a new item on each call, all sharing one host.
 */
#include "TrayStatusBar.h"

#include "TrayStatusItem.h"

std::unique_ptr<StatusItem> TrayStatusBar::addItem(StatusItem::Handlers handlers) {
    return std::make_unique<TrayStatusItem>(m_host, std::move(handlers));
}
