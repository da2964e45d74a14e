#include "TFileListBox.h"

#include "CurrentDirectory.h"
#include "DirectoryEntries.h"
#include "FileMask.h"
#include "Guard.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QStringListModel>

TFileListBox::TFileListBox(QWidget* parent)
    : QListView(parent), m_model(new QStringListModel(this)), m_directory(QDir::currentPath())
{
    // One row height for all and no per-row widgets keep a folder of many
    // thousand files quick to lay out.
    setUniformItemSizes(true);
    setModel(m_model);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TFileListBox::onChange);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit onDblClick();
    });
}

void TFileListBox::setMask(const QString& mask)
{
    if (mask == m_mask)
        return;
    if (m_read)
        read(m_directory, mask);
    else
        m_mask = mask;
}

void TFileListBox::setDirectory(const QString& path)
{
    const QString folder = CurrentDirectory::absolute(path);
    if (folder == m_directory)
        return;
    if (m_read)
        read(folder, m_mask);
    else
        m_directory = folder;
}

QString TFileListBox::fileName() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return QString();
    return QDir(m_directory).filePath(selected.first().data().toString());
}

QStringList TFileListBox::items() const
{
    return m_model->stringList();
}

void TFileListBox::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    if (m_read)
        return;
    m_read = true;
    executarProtegido(this, [this] { read(m_directory, m_mask); });
}

void TFileListBox::read(const QString& path, const QString& mask)
{
    // Everything that can fail comes before the list changes, so a failure
    // leaves the list showing what it did.
    const QStringList names = DirectoryEntries::files(path, FileMask(mask));
    CurrentDirectory::enter(path);
    m_directory = path;
    m_mask = mask;
    m_model->setStringList(names);
    emit onChange();
}
