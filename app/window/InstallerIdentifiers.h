#pragma once
// The identifiers that name the installer window and its components in every
// property access and component call.

#include <cstdint>

inline constexpr std::uint32_t kInstallerWindowId = 0x52012F1E;
inline constexpr std::uint32_t kInstallerWindowComponentId = 0x06012F1D;

inline constexpr std::uint32_t kZipComponentId = 0x16012F1F;     // ZIP压缩
inline constexpr std::uint32_t kPageContainerId = 0x16012F20;    // 选择夹
inline constexpr std::uint32_t kTitleLabelId = 0x16012F21;       // 标签_程序安装
inline constexpr std::uint32_t kPathLabelId = 0x16012F22;        // 标签_安装路径
inline constexpr std::uint32_t kPathEditId = 0x16012F23;         // 编辑框_安装路径
inline constexpr std::uint32_t kBrowseButtonId = 0x16012F24;     // 按钮_浏览
inline constexpr std::uint32_t kInstallButtonId = 0x16012F25;    // 按钮_安装
inline constexpr std::uint32_t kProgressBarId = 0x16012F26;      // 进度条
inline constexpr std::uint32_t kInstallingLabelId = 0x16012F27;  // 标签_正在安装
inline constexpr std::uint32_t kFinishButtonId = 0x16012F28;     // 按钮_安装完成

// The pages of 选择夹 (InstallPage).
enum InstallPage : std::int32_t {
  kDirectoryPage = 0,
  kProgressPage = 1,
  kFinishedPage = 2,
};

// The ZIP component's operation ExtractArchive (archive path, destination):
// its kind's only operation, by its place in the kind's table.
inline constexpr std::int32_t kExtractArchiveOperation = 0;
