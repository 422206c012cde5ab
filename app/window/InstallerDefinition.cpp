#include "app/window/InstallerDefinition.h"

#include <iterator>

#include "app/window/InstallerHandlers.h"
#include "app/window/InstallerIdentifiers.h"
#include "protocol/ZipKind.h"

namespace {

// The tables are laid out by hand, one control to a block.
// clang-format off

// The container's children: a 0 ends every page but the last.
constexpr std::uint32_t kPageChildren[] = {
    kInstallButtonId, kBrowseButtonId, kPathEditId, kPathLabelId, kTitleLabelId, 0,  // page 0
    kInstallingLabelId, kProgressBarId, 0,                                           // page 1
    kFinishButtonId,                                                                 // page 2
};

// Kept, never shown: "安装目录", "安装进度", "安装状态".
constexpr const char* kPageCaptions[] = {
    "\xB0\xB2\xD7\xB0\xC4\xBF\xC2\xBC",
    "\xB0\xB2\xD7\xB0\xBD\xF8\xB6\xC8",
    "\xB0\xB2\xD7\xB0\xD7\xB4\xCC\xAC",
};

// In definition order, which is also the stacking order (first on top).
constexpr ControlDefinition kControls[] = {
    {.id = kFinishButtonId,
     .name = "\xB0\xB4\xC5\xA5_\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9",  // 按钮_安装完成
     .kind = ControlKind::kButton,
     .parentId = kPageContainerId,
     .left = 103, .top = 106, .width = 152, .height = 32,
     .text = "\xB0\xB2\xD7\xB0\xCD\xEA\xB3\xC9",  // 安装完成
     .visible = true, .tabStop = true},
    {.id = kInstallingLabelId,
     .name = "\xB1\xEA\xC7\xA9_\xD5\xFD\xD4\xDA\xB0\xB2\xD7\xB0",  // 标签_正在安装
     .kind = ControlKind::kLabel,
     .parentId = kPageContainerId,
     .left = 11, .top = 120, .width = 336, .height = 20,
     .text = "\xD5\xFD\xD4\xDA\xB0\xB2\xD7\xB0...",  // 正在安装...
     .visible = true,
     .alignment = TextAlignment::kLeft},
    {.id = kProgressBarId,
     .name = "\xBD\xF8\xB6\xC8\xCC\xF5",  // 进度条
     .kind = ControlKind::kProgressBar,
     .parentId = kPageContainerId,
     .left = 11, .top = 80, .width = 336, .height = 24,
     .visible = true},
    {.id = kInstallButtonId,
     .name = "\xB0\xB4\xC5\xA5_\xB0\xB2\xD7\xB0",  // 按钮_安装
     .kind = ControlKind::kButton,
     .parentId = kPageContainerId,
     .left = 139, .top = 144, .width = 80, .height = 32,
     .text = "\xB0\xB2\xD7\xB0",  // 安装
     .visible = true, .tabStop = true},
    {.id = kBrowseButtonId,
     .name = "\xB0\xB4\xC5\xA5_\xE4\xAF\xC0\xC0",  // 按钮_浏览
     .kind = ControlKind::kButton,
     .parentId = kPageContainerId,
     .left = 293, .top = 95, .width = 48, .height = 24,
     .text = "\xE4\xAF\xC0\xC0",  // 浏览
     .visible = true, .tabStop = true},
    {.id = kPathEditId,
     .name = "\xB1\xE0\xBC\xAD\xBF\xF2_\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6",  // 编辑框_安装路径
     .kind = ControlKind::kEditBox,
     .parentId = kPageContainerId,
     .left = 71, .top = 97, .width = 214, .height = 20,
     .text = "",
     .visible = true, .tabStop = true,
     .nameLabelId = kPathLabelId},  // a screen reader says 安装路径 for it
    {.id = kPathLabelId,
     .name = "\xB1\xEA\xC7\xA9_\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6",  // 标签_安装路径
     .kind = ControlKind::kLabel,
     .parentId = kPageContainerId,
     .left = 16, .top = 97, .width = 48, .height = 20,
     .text = "\xB0\xB2\xD7\xB0\xC2\xB7\xBE\xB6",  // 安装路径
     .visible = true,
     .alignment = TextAlignment::kLeft},
    {.id = kTitleLabelId,
     .name = "\xB1\xEA\xC7\xA9_\xB3\xCC\xD0\xF2\xB0\xB2\xD7\xB0",  // 标签_程序安装
     .kind = ControlKind::kLabel,
     .parentId = kPageContainerId,
     .left = 139, .top = 32, .width = 80, .height = 24,
     .text = "\xB3\xCC\xD0\xF2\xB0\xB2\xD7\xB0",  // 程序安装
     .visible = true,
     .alignment = TextAlignment::kCenter},
    {.id = kPageContainerId,
     .name = "\xD1\xA1\xD4\xF1\xBC\xD0",  // 选择夹
     .kind = ControlKind::kTabContainer,
     .parentId = 0,
     .left = 8, .top = 8, .width = 358, .height = 205,
     .visible = true,
     .childList = kPageChildren,
     .childCount = static_cast<std::int32_t>(std::size(kPageChildren)),
     .pageCaptions = kPageCaptions,
     .pageCount = static_cast<std::int32_t>(std::size(kPageCaptions)),
     .initialPage = kDirectoryPage},
    {.id = kZipComponentId,
     .name = kZipKindName,
     .kind = ControlKind::kComponent,
     .componentKindName = kZipKindName,
     .parentId = 0,
     .left = 40, .top = 32, .width = 26, .height = 26,
     .visible = false},
};

constexpr EventBinding kBindings[] = {
    {kFinishButtonId, 0, {.withoutArguments = OnFinishClicked}},
    {kInstallButtonId, 0, {.withoutArguments = OnInstallClicked}},
    {kBrowseButtonId, 0, {.withoutArguments = OnBrowseClicked}},
    {kZipComponentId, kExtractionProgressEvent, {.withInteger = OnExtractionProgress}},
};

constexpr WindowDefinition kInstallerWindow = {
    .windowId = kInstallerWindowId,
    .componentId = kInstallerWindowComponentId,
    .name = "InstallerWindow",
    .caption = "Norvane\xB0\xB2\xD7\xB0\xB0\xFC",  // Norvane安装包
    .left = 50, .top = 50,  // stored, unused: the window is centred
    .width = 380, .height = 250,
    .centred = true,
    .iconResource = "DEFAULT_ICON",
    .visible = true,
    .controls = kControls,
    .controlCount = static_cast<std::int32_t>(std::size(kControls)),
    .bindings = kBindings,
    .bindingCount = static_cast<std::int32_t>(std::size(kBindings)),
};
// clang-format on

}  // namespace

const WindowDefinition& InstallerWindowDefinition() {
  return kInstallerWindow;
}
