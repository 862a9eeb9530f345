// The plot assistant's window: a line chart of m/z against abundance that Edit > Paste fills
// with the trace Vantorix Analysis shows, and that can be saved or copied as a Windows
// metafile, printed, previewed and edited.
#pragma once

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>

class QCustomPlot;
class QCPGraph;
class QLabel;
namespace ipc {
class RequestClient;
}

class TPlotForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TPlotForm(QWidget* parent = nullptr);
    ~TPlotForm() override;

    QCustomPlot* chart() const { return Chart1; }
    // The chart as a Windows metafile of its current size.
    std::string chartMetafile() const;
    // Writes the metafile to `path` (beside it first, then renamed); false with `error` set.
    bool saveMetafile(const std::string& path, std::string& error) const;

public slots:
    void Paste1Click();
    void Copy1Click();
    void SaveAs1Click();
    void Print1Click();
    void PrintPreview1Click();
    void Chart2Click();
    void Exit1Click();

private:
    void FormCreate();
    bool connectLink();
    void setStatus(const QString& text);
    // One request of the paste; empty with a message shown when it failed.
    std::optional<std::string> requestItem(const char* item);

    QCustomPlot* Chart1 = nullptr;
    QCPGraph* LineSeries1 = nullptr;
    QLabel* StatusBar1 = nullptr;
    std::unique_ptr<ipc::RequestClient> DdeClientConv1;
};
