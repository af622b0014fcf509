/*
 * A clickable label showing a record editor's picture. display() alone sets the bytes, the decoded
 * image and the placeholder flag; refresh() scales the image to the contents rectangle after each
 * change and resize. Stored bytes enter through setPictureBytes and files through loadPictureFile.
 * A left click or the Space key runs choosePicture, where a cancelled dialog offers to remove the
 * picture. Only the user's choices emit pictureChanged.
 */
#include "common/PictureArea.h"

#include "common/Dialogs.h"
#include "common/FieldRules.h"
#include "common/FileDialogs.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

PictureArea::PictureArea(QWidget *parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::StrongFocus);
    // Starts on the placeholder, so that pictureBytes() holds its bytes until a picture is set.
    showPlaceholder();
}

QSize PictureArea::sizeHint() const
{
    // A "-big" placeholder asks for 300×300 and any other for 120×120.
    return m_placeholderName.endsWith(QLatin1String("-big")) ? QSize(300, 300) : QSize(120, 120);
}

QSize PictureArea::minimumSizeHint() const
{
    return QSize(16, 16);
}

void PictureArea::setPlaceholderName(const QString &name)
{
    m_placeholderName = name;
    // A picture that is being shown is left alone; only a shown placeholder is swapped for the new
    // one.
    if (m_isPlaceholder)
        showPlaceholder();
}

void PictureArea::setEditorMode(EditorMode mode)
{
    m_readOnly = mode == ModeView;
    setCursor(m_readOnly ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // Other modes keep the current picture.
    if (mode == ModeNew)
        showPlaceholder();
}

void PictureArea::showPlaceholder()
{
    const QByteArray bytes = FieldRules::placeholderBytes(m_placeholderName);
    QImage image;
    // The decode result is ignored: a placeholder that fails to decode leaves a null image, and
    // refresh() then clears the pixmap.
    FieldRules::decodePicture(bytes, &image);
    display(bytes, image, true);
}

bool PictureArea::setPictureBytes(const QByteArray &bytes)
{
    QImage image;
    QString error;
    if (FieldRules::decodeStoredPicture(bytes, &image, &error)) {
        display(bytes, image, false);
        return true;
    }
    Dialogs::pictureReadError(error);
    showPlaceholder();
    // A picture the user did not touch is never replaced by the placeholder on save.
    m_bytes = bytes;
    return false;
}

bool PictureArea::loadPictureFile(const QString &path)
{
    const FieldRules::PictureFile file = FieldRules::readPictureFile(path);
    switch (file.status) {
    // Only a successful load emits pictureChanged; every refusal keeps the current picture and its
    // bytes.
    case FieldRules::PictureFileStatus::Ok:
        display(file.bytes, file.image, false);
        emit pictureChanged();
        return true;
    case FieldRules::PictureFileStatus::TooLarge:
        Dialogs::error(FieldRules::PictureTooLargeText);
        break;
    case FieldRules::PictureFileStatus::WrongSignature:
        Dialogs::error(FieldRules::PictureWrongTypeText);
        break;
    case FieldRules::PictureFileStatus::Missing:
        Dialogs::warning(FieldRules::FileNotFoundText);
        break;
    case FieldRules::PictureFileStatus::Unreadable:
        Dialogs::pictureReadError(file.error);
        break;
    }
    return false;
}

void PictureArea::choosePicture()
{
    if (m_readOnly)
        return;
    FileDialogs::Options options;
    options.filter = FieldRules::PictureFilter;
    options.mustExist = true;
    const QString path = FileDialogs::openFile(options);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty()) {
        if (Dialogs::askPictureRemoval()) {
            showPlaceholder();
            emit pictureChanged();
        }
        return;
    }
    loadPictureFile(path);
}

void PictureArea::keyPressEvent(QKeyEvent *event)
{
    // Auto-repeat is ignored so that holding Space opens one dialog; the keypad flag is masked out
    // of the modifiers.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        choosePicture();
        return;
    }
    QLabel::keyPressEvent(event);
}

void PictureArea::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    // Inset by one pixel so that the focus frame lies inside the widget.
    option.rect = rect().adjusted(1, 1, -1, -1);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

void PictureArea::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void PictureArea::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press and a left release inside the area; dragging out before the
    // release cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_pressed = false;
    event->accept();
    if (click)
        choosePicture();
}

void PictureArea::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refresh();
}

void PictureArea::display(const QByteArray &bytes, const QImage &image, bool placeholder)
{
    m_bytes = bytes;
    m_image = image;
    m_isPlaceholder = placeholder;
    refresh();
}

void PictureArea::refresh()
{
    if (m_image.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    // Scaled to the area keeping its proportions.
    const QSize area = contentsRect().size();
    QImage shown = m_image;
    // Example: a 600×400 image in a 120×120 area becomes 120×80; smaller images are enlarged in
    // the same way. An empty area, before layout, shows the image unscaled.
    if (!area.isEmpty() && shown.size() != shown.size().scaled(area, Qt::KeepAspectRatio))
        shown = m_image.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    setPixmap(QPixmap::fromImage(shown));
}
