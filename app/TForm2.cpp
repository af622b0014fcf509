/*
 * A modal wizard that asks for a collection's name and file and then creates it. The constructor
 * sets only the window's flags, title, fixed size and modality; build(), the override of the
 * Deferred base, creates the picture, the two fields and the buttons. "Valider" is enabled only
 * while both fields hold text. The path field is read-only, so it is filled only by chooseFile's
 * save dialog. validate() hands both texts to Form1->CreateCollection and closes with accept only
 * when the file was written; otherwise it shows the write error and stays open.
 */
#include "app/TForm2.h"

#include "app/TForm1.h"
#include "app/Windows.h"
#include "common/Dialogs.h"
#include "common/FileDialogs.h"
#include "common/StoreMessages.h"
#include "resources/Resources.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

TForm2::TForm2(QWidget *parent)
    : Deferred(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Nouvelle collection ..."));
    // Every geometry in build() is absolute and fits this size: the picture strip is 170 by 336,
    // and the buttons end at x 550 and y 318.
    setFixedSize(567, 336);
    setModal(true);
}

void TForm2::build()
{
    auto *side = new QLabel(this);
    side->setObjectName(QStringLiteral("picture"));
    // The strip covers the full height of the window along its left edge.
    side->setGeometry(0, 0, 170, 336);
    side->setAlignment(Qt::AlignCenter);
    side->setStyleSheet(QStringLiteral("background-color: #1d1830;"));
    side->setPixmap(
        Resources::pixmap(QStringLiteral("vorelis")).scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    auto *heading = new QLabel(QStringLiteral("Assistant de création d'une nouvelle collection"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    heading->setFont(bold);
    heading->setWordWrap(true);
    heading->setGeometry(190, 18, 360, 48);

    auto *nameLabel = new QLabel(QStringLiteral("Nom de la collection :"), this);
    nameLabel->setGeometry(190, 80, 360, 20);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setGeometry(190, 102, 360, 26);
    nameLabel->setBuddy(m_name);

    auto *pathLabel = new QLabel(QStringLiteral("Sauvegarder la collection dans :"), this);
    pathLabel->setGeometry(190, 146, 360, 20);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("path"));
    m_path->setReadOnly(true);
    // 326 wide so that the 28-wide "..." button fits at x 522, leaving a 6-pixel gap.
    m_path->setGeometry(190, 168, 326, 26);
    m_choose = new QToolButton(this);
    m_choose->setObjectName(QStringLiteral("choose"));
    m_choose->setText(QStringLiteral("..."));
    m_choose->setToolTip(QStringLiteral("Choisir l'emplacement sur le disque"));
    m_choose->setGeometry(522, 168, 28, 26);

    m_cancel = new QPushButton(QStringLiteral("Annuler"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_cancel->setGeometry(370, 290, 85, 28);
    // Return presses the focused button, else "Valider".
    m_cancel->setAutoDefault(true);
    m_validate = new QPushButton(QStringLiteral("Valider"), this);
    m_validate->setObjectName(QStringLiteral("validate"));
    m_validate->setGeometry(465, 290, 85, 28);
    // Starts disabled; updateValidate enables it once both fields hold text.
    m_validate->setEnabled(false);
    m_validate->setAutoDefault(false);
    m_validate->setDefault(true);

    // Both fields are watched, so setText from chooseFile and clear() from reset() also re-run the
    // check.
    connect(m_name, &QLineEdit::textChanged, this, &TForm2::updateValidate);
    connect(m_path, &QLineEdit::textChanged, this, &TForm2::updateValidate);
    connect(m_choose, &QToolButton::clicked, this, &TForm2::chooseFile);
    connect(m_validate, &QPushButton::clicked, this, &TForm2::validate);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm2::updateValidate()
{
    // For example, the name "Club" with an empty path leaves the button disabled.
    m_validate->setEnabled(!m_name->text().isEmpty() && !m_path->text().isEmpty());
}

void TForm2::reset()
{
    // Not built yet: its fields will start empty.
    if (!isBuilt())
        return;
    m_name->clear();
    m_path->clear();
    m_validate->setEnabled(false);
}

void TForm2::chooseFile()
{
    FileDialogs::Options o = FileDialogs::collectionOptions(QStringLiteral("Sauvegarder la collection"));
    // Asks before overwriting, because CreateCollection writes the new file at this path.
    o.confirmOverwrite = true;
    const QString path = FileDialogs::saveFile(o);
    // An empty result means the dialog was cancelled, so the path chosen earlier is kept.
    if (!path.isEmpty())
        pathEdit()->setText(path);
}

void TForm2::validate()
{
    // On failure the dialog stays open with both fields unchanged, so the user can choose another
    // file.
    if (!Form1->CreateCollection(pathEdit()->text(), nameEdit()->text())) {
        Dialogs::error(StoreMessages::WriteError);
        return;
    }
    accept();
}
