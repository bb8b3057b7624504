#pragma once

#include <QHash>
#include <QStyledItemDelegate>

class AppIconCache;
class TrovendaleViewModel;

// Paints a set's sidebar row: its name, then the icons of its first three
// applications with a "+N" badge and the count of its applications. Its
// in-place editor renames the set on Return and is left alone by Escape and
// by a loss of focus (only Return or Escape end it). A name the rename
// refuses keeps the editor open while the window's alert says why.
class SetRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    SetRowDelegate(TrovendaleViewModel& viewModel, AppIconCache& icons, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    static QString countText(int count);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    void indexCatalogue();
    QRect nameRect(const QStyleOptionViewItem& option) const;

    TrovendaleViewModel& m_viewModel;
    AppIconCache& m_icons;
    struct IconSource {
        QString path;
        quint64 generation = 0; // of the catalogue that last had the identifier
    };
    QHash<QString, IconSource> m_iconSources; // by bundle identifier
    quint64 m_catalogueGeneration = 0;
};
