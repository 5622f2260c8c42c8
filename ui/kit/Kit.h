#pragma once

// The tool page kit: everything a tool page is built from.
//
// A typical transform page (one input, one output, an options row and the
// error banner) in a few lines:
//
//   class JsonFormatterView : public QWidget, public SavableInputs
//   {
//   public:
//       explicit JsonFormatterView(QWidget *parent = nullptr) : QWidget(parent)
//       {
//           auto *view = new TransformView(m_input, format(2),
//                                          {.inputTitle = QStringLiteral("Input"),
//                                           .outputTitle = QStringLiteral("Formatted"),
//                                           .sample = QStringLiteral("{\"a\": [1, 2]}"),
//                                           .saveTarget = SaveTarget{QStringLiteral("formatted"),
//                                           QStringLiteral("json")}, .tokenizer = jsonTokens},
//                                          this);
//           auto *indent = Segmented::of<int>({2, 4}, [](const int &n) { return QString::number(n); }, 2,
//                                             [view](const int &n) { view->setTransform(format(n), {n}); });
//           view->addControl(indent);
//           (new QVBoxLayout(this))->addWidget(view);
//       }
//       QMap<QString, SavableField> savableFields() override { return {{QStringLiteral("input"),
//       m_input->savable()}}; }
//
//   private:
//       // The transform runs on a worker for large inputs: capture options by value.
//       static TransformView::Transform format(int indent)
//       {
//           return [indent](const QString &text) { return formatJson(text, indent); }; // may throw
//           ToolException
//       }
//       TextController *m_input = new TextController(this);
//   };
//
// Other pages combine the same parts by hand:
// - LiveCompute<T>(inputs, compute): listen(controller, &TextController::textChanged), setCompute(fn, deps)
//   or setDependencies(deps) when an option changes, and read result() on resultChanged(). Below 200000
//   code units it computes at once; above, on a worker 300 ms after the last change (busy meanwhile).
// - InputPane(title, controller, sample) and OutputPane(title) (setText, setBusy, setSaveTarget,
//   setTokenizer) inside an AdaptiveSplit(first, second); a StatusBanner for errors.
// - CodeField(controller) for any editable code text, OutputText for read-only results
//   (the same editor, read-only, at every size).
// - ControlBar, CheckLabel, Segmented, Dropdown, CountStepper, ValueField, ValueRow, Hint, SectionCard,
//   OutlinedBox, SmallSpinner, CopyButton; byteCount(n); showError(widget, message).
// - files::pickFile / pickTextFile / pickImage / saveBytes / baseName, FileDropTarget; tests replace
//   the dialogs and clipboard with PlatformServices::setInstance().
// - Colours: Palette::current(); follow ThemeNotifier::instance().changed() (kitstyle::followTheme).

#include "app/pages/ToolPage.h"
#include "core/errors/ToolException.h"
#include "ui/kit/SettingsFollower.h"
#include "ui/kit/components/ByteCount.h"
#include "ui/kit/components/CheckLabel.h"
#include "ui/kit/components/ControlBar.h"
#include "ui/kit/components/CopyButton.h"
#include "ui/kit/components/CountStepper.h"
#include "ui/kit/components/Dropdown.h"
#include "ui/kit/components/ElidedLabel.h"
#include "ui/kit/components/EncodeDecodeView.h"
#include "ui/kit/components/FilledButton.h"
#include "ui/kit/components/FlowLayout.h"
#include "ui/kit/components/Hint.h"
#include "ui/kit/components/InputPane.h"
#include "ui/kit/components/KitButton.h"
#include "ui/kit/components/KitStyle.h"
#include "ui/kit/components/OutlinedBox.h"
#include "ui/kit/components/OutputPane.h"
#include "ui/kit/components/Pane.h"
#include "ui/kit/components/ScrollPage.h"
#include "ui/kit/components/SectionCard.h"
#include "ui/kit/components/Segmented.h"
#include "ui/kit/components/ShowError.h"
#include "ui/kit/components/SmallSpinner.h"
#include "ui/kit/components/StatusBanner.h"
#include "ui/kit/components/TransformView.h"
#include "ui/kit/components/ValueField.h"
#include "ui/kit/components/ValueRow.h"
#include "ui/kit/editor/CodeField.h"
#include "ui/kit/editor/CodeStyle.h"
#include "ui/kit/editor/HighlightController.h"
#include "ui/kit/editor/OutputText.h"
#include "ui/kit/editor/SyntaxController.h"
#include "ui/kit/editor/TextController.h"
#include "ui/kit/editor/TextStats.h"
#include "ui/kit/editor/TextStatusLine.h"
#include "ui/kit/editor/Tokens.h"
#include "ui/kit/files/FileDropTarget.h"
#include "ui/kit/files/Files.h"
#include "ui/kit/files/PlatformServices.h"
#include "ui/kit/live/LiveCompute.h"
#include "ui/kit/live/LiveResult.h"
#include "ui/kit/live/RunInBackground.h"
#include "ui/kit/split/AdaptiveSplit.h"
