/*
 * A main window that shows one line chart and fills it with a trace requested over a request link
 * from another program. Paste asks for "Count", "X Data" and "Y Data" in that order and stops at
 * the first reply that fails; it then builds the trace, replaces the series' data and fits both
 * axes to it. Copy, Save As, Print and Print Preview each render the same chart through a painter.
 * The link client is created once when the window is built, and each paste reconnects it if it is
 * down.
 */
#include "plotassist/plot_form.h"

#include "platform/ipc/request_client.h"
#include "platform/text/file_output.h"
#include "plotassist/chart_editor.h"
#include "plotassist/trace_paste.h"
#include "plotassist/wmf_device.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <qcustomplot.h>

namespace {

// kService and kTopic are the service and topic that connectLink asks for; each item request waits
// up to kRequestTimeoutMs, that is 10 seconds.
constexpr const char* kService = "VIDO Rivevuve";
constexpr const char* kTopic = "Screen_View";
constexpr int kRequestTimeoutMs = 10000;

// The chart's axes as the window shows them: thick black axis lines and ticks, bold labels,
// no grid.
void styleAxis(QCPAxis* axis, const QString& title) {
    axis->setBasePen(QPen(Qt::black, 3));
    axis->setTickPen(QPen(Qt::black, 2));
    axis->setSubTickPen(QPen(Qt::black, 2));
    QFont labels("Arial");
    labels.setBold(true);
    labels.setPixelSize(14);
    axis->setTickLabelFont(labels);
    axis->setTickLabelColor(Qt::black);
    QFont titleFont("Arial");
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    axis->setLabelFont(titleFont);
    axis->setLabelColor(Qt::black);
    axis->setLabel(title);
    axis->grid()->setVisible(false);
    axis->grid()->setSubGridVisible(false);
}

// Paints the chart on the printer's page, scaled to fit and keeping its proportions.
void paintOnPage(QCustomPlot* chart, QPrinter* printer, QCPPainter& painter) {
    // The page rectangle is in device pixels at the printer's resolution, and one scale is used
    // for both directions, so the chart keeps its proportions. For a 758×430 chart on a 4800×6600
    // page the scale is min(6.33, 15.35) = 6.33, so the chart's width fills the page.
    const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    const double scale =
        std::min(page.width() / double(chart->width()), page.height() / double(chart->height()));
    painter.scale(scale, scale);
    chart->toPainter(&painter, chart->width(), chart->height());
}

// A reply is cut at its first NUL byte, so "12\0ab" becomes "12"; a reply without a NUL is
// returned whole.
std::string withoutNul(std::string text) {
    if (const auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    return text;
}

} // namespace

TPlotForm::TPlotForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("QUARN Plot Assistant");
    setGeometry(218, 122, 758, 476);

    Chart1 = new QCustomPlot(this);
    Chart1->setObjectName("Chart1");
    Chart1->plotLayout()->setMargins(QMargins(0, 18, 0, 0));
    Chart1->axisRect()->setBackground(Qt::white);
    styleAxis(Chart1->xAxis, "m/z");
    styleAxis(Chart1->yAxis, "Abundance");
    // Ticks on the left axis do not reach inward into the plot area.
    Chart1->yAxis->setTickLengthIn(0);
    Chart1->yAxis->setSubTickLengthIn(0);
    Chart1->legend->setVisible(false);
    // Dragging only moves the x range; the y range stays put while dragging.
    Chart1->setInteractions(QCP::iRangeDrag);
    Chart1->axisRect()->setRangeDrag(Qt::Horizontal);
    LineSeries1 = Chart1->addGraph();
    LineSeries1->setPen(QPen(Qt::black, 1));
    LineSeries1->setLineStyle(QCPGraph::lsLine);
    setCentralWidget(Chart1);

    StatusBar1 = new QLabel(this);
    statusBar()->addWidget(StatusBar1, 1);
    statusBar()->setFixedHeight(25);

    QMenu* file = menuBar()->addMenu("File");
    file->addAction("Save &As...", this, &TPlotForm::SaveAs1Click);
    file->addSeparator();
    file->addAction("&Print...", this, &TPlotForm::Print1Click);
    file->addAction("Print Preview...", this, &TPlotForm::PrintPreview1Click);
    file->addSeparator();
    file->addAction("E&xit", this, &TPlotForm::Exit1Click);
    QMenu* edit = menuBar()->addMenu("Edit");
    edit->addAction("Chart", this, &TPlotForm::Chart2Click);
    edit->addAction("Copy", this, &TPlotForm::Copy1Click);
    edit->addAction("Paste", this, &TPlotForm::Paste1Click);

    // FormCreate runs last, once the widgets exist. A failed first connection is not reported
    // here; Paste tries again.
    FormCreate();
}

TPlotForm::~TPlotForm() = default;

void TPlotForm::FormCreate() {
    DdeClientConv1 = std::make_unique<ipc::RequestClient>();
    connectLink();
}

bool TPlotForm::connectLink() {
    if (DdeClientConv1->isConnected())
        return true;
    // The connection attempt waits up to 2000 ms.
    return DdeClientConv1->connectToService(kService, kTopic, 2000);
}

void TPlotForm::setStatus(const QString& text) {
    StatusBar1->setText(text);
    // The paste blocks the event loop, so pending events are run here; without that, the new
    // status text would not be painted until the paste ends.
    QApplication::processEvents();
}

// On Ok the data is returned cut at its first NUL. A Failed request also disconnects, so the next
// paste's connectLink makes a new connection. Other statuses keep the connection. Every status
// other than Ok shows a warning naming the item and returns nothing, which leaves the chart
// unchanged.
std::optional<std::string> TPlotForm::requestItem(const char* item) {
    ipc::RequestResult r = DdeClientConv1->request(item, kRequestTimeoutMs);
    if (r.status == ipc::RequestStatus::Ok)
        return withoutNul(std::move(r.data));
    if (r.status == ipc::RequestStatus::Failed)
        DdeClientConv1->disconnect();
    QMessageBox::warning(
        this, "tracepad",
        QString("Vantorix Analysis did not send the \"%1\" of its plot; the chart is unchanged.").arg(item));
    return std::nullopt;
}

void TPlotForm::Paste1Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    // The guard runs on every return below, including the early ones. It clears the status and
    // undoes the setOverrideCursor above; without it, an early return would leave the wait cursor
    // showing.
    struct RestoreCursor {
        TPlotForm* form;
        ~RestoreCursor() {
            form->setStatus("");
            QApplication::restoreOverrideCursor();
        }
    } restore{this};

    // The link is made when the window opens; a program started later is found on the next
    // paste, and one that went away is reported instead of waited for.
    if (!connectLink()) {
        QMessageBox::warning(this, "tracepad",
                             "Vantorix Analysis is not running: start it, show a spectrum and paste again.");
        return;
    }
    const auto countReply = requestItem("Count");
    if (!countReply)
        return;
    const int count = ParseCount(*countReply);
    setStatus("Retrieving X Data");
    const auto xReply = requestItem("X Data");
    if (!xReply)
        return;
    const std::vector<float> x = ParseNumbers(*xReply, count - 1);
    setStatus("Retrieving Y Data");
    const auto yReply = requestItem("Y Data");
    if (!yReply)
        return;
    const std::vector<float> y = ParseNumbers(*yReply, count - 1);
    const PastedTrace trace = BuildPastedTrace(count, x, y);

    setStatus("Plotting Data");
    QVector<double> keys(static_cast<int>(trace.x.size())), values(static_cast<int>(trace.y.size()));
    for (std::size_t i = 0; i < trace.x.size(); ++i) {
        keys[static_cast<int>(i)] = trace.x[i];
        values[static_cast<int>(i)] = trace.y[i];
    }
    LineSeries1->setData(keys, values, false); // kept sorted by x: the highest x at the right
    // Both axes are fitted to the new data, which replaces any ranges set in the chart editor.
    LineSeries1->rescaleAxes();
    Chart1->replot();
}

std::string TPlotForm::chartMetafile() const {
    // The chart is drawn at its on-screen size into the metafile device. painter.end() comes
    // before bytes() so that the painting is finished when the bytes are taken.
    WmfPaintDevice device(Chart1->size());
    QCPPainter painter(&device);
    Chart1->toPainter(&painter, Chart1->width(), Chart1->height());
    painter.end();
    return device.bytes();
}

bool TPlotForm::saveMetafile(const std::string& path, std::string& error) const {
    // writeTextFile reports success as 0; any other result counts as failure, and error carries
    // the message that SaveAs1Click shows.
    return text::writeTextFile(path, chartMetafile(), error) == 0;
}

void TPlotForm::Copy1Click() {
    const std::string bytes = chartMetafile();
    auto* mime = new QMimeData;
    mime->setData("image/x-wmf", QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    mime->setImageData(Chart1->toPixmap().toImage()); // for programs that take only pictures
    // The clipboard takes ownership of the QMimeData, which holds both the metafile bytes and a
    // bitmap image of the chart.
    QApplication::clipboard()->setMimeData(mime);
    QMessageBox::information(
        this, "tracepad",
        "Chart is now at Windows Clipboard in WMF Metafile format.\rand will now be pasted HERE !");
}

void TPlotForm::SaveAs1Click() {
    QFileDialog dialog(this, "Save As", QString(), "metafile (*.wmf)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix gets ".wmf" appended.
    dialog.setDefaultSuffix("wmf");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    std::string error;
    if (!saveMetafile(dialog.selectedFiles().front().toStdString(), error))
        QMessageBox::warning(this, "tracepad", QString::fromStdString(error));
}

void TPlotForm::Print1Click() {
    // The default printer, without a print dialog.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        QMessageBox::warning(this, "tracepad", "No printer is set up on this computer.");
        return;
    }
    // A QPrinter built this way prints to the default printer checked above, so a system with no
    // printer is reported before this line is reached.
    QPrinter printer(QPrinter::HighResolution);
    QCPPainter painter;
    if (!painter.begin(&printer)) {
        QMessageBox::warning(this, "tracepad", "The chart could not be sent to the printer.");
        return;
    }
    paintOnPage(Chart1, &printer, painter);
    painter.end();
}

void TPlotForm::PrintPreview1Click() {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, this);
    // The preview can ask for the pages more than once, for example after a change of page setup;
    // each request paints anew, and the painter ends when the lambda returns.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) {
        QCPPainter painter(p);
        paintOnPage(Chart1, p, painter);
    });
    preview.exec();
}

void TPlotForm::Chart2Click() {
    // The editor is modal and works on the live chart and series, so whatever it applies stays
    // after it closes.
    ChartEditor editor(Chart1, LineSeries1, this);
    editor.exec();
}

void TPlotForm::Exit1Click() {
    QApplication::quit();
}
