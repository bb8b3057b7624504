#pragma once

#include <QListView>

class AppTileDelegate;

// One section of a picker's grid: tiles in as many columns of 130 to 150 as
// the width allows, as tall as its rows (the sheet's scroll area scrolls).
// A click or Space toggles the tile under it.
class AppGridView : public QListView {
    Q_OBJECT

public:
    static constexpr int minimumColumn = 130;
    static constexpr int maximumColumn = 150;
    static constexpr int spacing = 16;

    explicit AppGridView(QWidget* parent = nullptr);

    void setTileDelegate(AppTileDelegate* delegate);
    AppTileDelegate* tileDelegate() const { return m_delegate; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The column count and column width (without spacing) for a width.
    static QPair<int, int> columnsFor(int width);

    // The cell of a tile in the coordinates of `ancestor`.
    QRect tileRect(const QModelIndex& index, const QWidget* ancestor) const;
    // Paints a tile as this view would, in `cell`.
    void paintTile(QPainter* painter, const QModelIndex& index, const QRect& cell) const;
    // Whether the style, as the desktop's setting says, wants movement.
    bool animates() const;

Q_SIGNALS:
    void toggled(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void updateGrid();
    int cellHeight() const;

    AppTileDelegate* m_delegate = nullptr;
};
