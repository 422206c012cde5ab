#include "tools/host/ProductContent.h"

#include <array>
#include <vector>

#include "tools/host/GbkText.h"

namespace {

// Every draw from a ContentRandom is a statement of its own (or one operand
// whose order the language fixes): the order of a function's arguments or of
// the operands of + is unspecified, and would let two compilers make
// different bytes.

// SplitMix64: a fixed, portable sequence for a given seed.
class ContentRandom {
 public:
  explicit ContentRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A value in [0, bound).
  std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>(Next() % bound); }

  // An index in [0, bound) that favours small values, as word use does.
  std::uint32_t Skewed(std::uint32_t bound) {
    const std::uint32_t a = Below(bound);
    const std::uint32_t b = Below(bound);
    return a < b ? a : b;
  }

 private:
  std::uint64_t state_;
};

const std::array kEnglishWords = {
    "the",      "of",       "and",     "to",      "a",          "in",        "is",
    "for",      "that",     "with",    "on",      "as",         "be",        "by",
    "this",     "are",      "or",      "it",      "from",       "at",        "an",
    "can",      "your",     "you",     "when",    "which",      "each",      "file",
    "folder",   "window",   "setting", "option",  "value",      "project",   "report",
    "data",     "record",   "user",    "system",  "program",    "module",    "service",
    "plugin",   "codec",    "audio",   "video",   "stream",     "filter",    "channel",
    "sample",   "frame",    "buffer",  "format",  "export",     "import",    "template",
    "default",  "custom",   "theme",   "skin",    "button",     "label",     "menu",
    "toolbar",  "dialog",   "message", "error",   "warning",    "status",    "progress",
    "update",   "version",  "release", "change",  "fixed",      "added",     "removed",
    "improved", "faster",   "memory",  "disk",    "network",    "server",    "client",
    "request",  "response", "timeout", "retry",   "connection", "install",   "directory",
    "path",     "name",     "type",    "size",    "length",     "count",     "index",
    "table",    "column",   "row",     "field",   "key",        "list",      "item",
    "entry",    "group",    "node",    "tree",    "view",       "open",      "close",
    "save",     "load",     "read",    "write",   "create",     "delete",    "copy",
    "move",     "select",   "press",   "choose",  "enter",      "start",     "stop",
    "pause",    "resume",   "show",    "hide",    "enable",     "disable",   "check",
    "verify",   "convert",  "encode",  "decode",  "compress",   "measure",   "display",
    "print",    "page",     "section", "chapter", "example",    "note",      "see",
    "also",     "must",     "should",  "may",     "not",        "only",      "all",
    "any",      "new",      "old",     "first",   "last",       "next",      "previous",
    "main",     "other",    "more",    "less",    "same",       "different", "large",
    "small",    "high",     "low",     "current"};

// UTF-8 here, GBK in the product.
const std::array kChineseWordsUtf8 = {
    "的",     "是",   "在",     "和",   "了",   "与",   "或",     "将",     "可以",   "用户",
    "程序",   "文件", "文件夹", "窗口", "设置", "选项", "数值",   "项目",   "报告",   "数据",
    "记录",   "系统", "模块",   "服务", "插件", "音频", "视频",   "格式",   "导出",   "导入",
    "模板",   "默认", "自定义", "主题", "皮肤", "按钮", "标签",   "菜单",   "工具栏", "对话框",
    "消息",   "错误", "警告",   "状态", "进度", "更新", "版本",   "发布",   "修复",   "新增",
    "删除",   "改进", "更快",   "内存", "磁盘", "网络", "服务器", "客户端", "请求",   "响应",
    "超时",   "连接", "安装",   "目录", "路径", "名称", "类型",   "大小",   "长度",   "数量",
    "表格",   "列",   "行",     "字段", "列表", "条目", "分组",   "节点",   "视图",   "打开",
    "关闭",   "保存", "加载",   "读取", "写入", "创建", "复制",   "移动",   "选择",   "按下",
    "输入",   "开始", "停止",   "暂停", "继续", "显示", "隐藏",   "启用",   "禁用",   "检查",
    "验证",   "转换", "编码",   "解码", "压缩", "测量", "打印",   "页面",   "章节",   "示例",
    "注意",   "参见", "必须",   "应该", "不",   "所有", "新的",   "第一",   "最后",   "下一个",
    "上一个", "主要", "其他",   "更多", "相同", "不同", "当前",   "如果",   "然后",   "因为",
    "所以",   "通过", "使用",   "需要", "支持", "功能", "界面",   "操作",   "步骤",   "完成",
    "成功",   "失败", "提示",   "帮助", "说明", "配置"};

const std::vector<std::string>& ChineseWords() {
  static const std::vector<std::string> words = [] {
    std::vector<std::string> gbkWords;
    for (const char* word : kChineseWordsUtf8) {
      std::string gbk;
      Utf8ToGbk(word, gbk);
      gbkWords.push_back(gbk);
    }
    return gbkWords;
  }();
  return words;
}

std::string Gbk(const char* utf8) {
  std::string gbk;
  Utf8ToGbk(utf8, gbk);
  return gbk;
}

const char* EnglishWord(ContentRandom& random) {
  return kEnglishWords[random.Skewed(static_cast<std::uint32_t>(kEnglishWords.size()))];
}

std::string EnglishSentence(ContentRandom& random) {
  std::string sentence;
  const std::uint32_t words = 6 + random.Below(13);
  for (std::uint32_t i = 0; i < words; ++i) {
    std::string word = EnglishWord(random);
    if (i == 0) {
      word[0] = static_cast<char>(word[0] - 'a' + 'A');
    } else {
      sentence += ' ';
    }
    sentence += word;
    if (i + 1 < words && random.Below(9) == 0) {
      sentence += ',';
    }
  }
  return sentence + '.';
}

std::string ChineseSentence(ContentRandom& random) {
  static const std::string comma = Gbk("，");
  static const std::string period = Gbk("。");
  const std::vector<std::string>& words = ChineseWords();
  std::string sentence;
  const std::uint32_t count = 8 + random.Below(13);
  for (std::uint32_t i = 0; i < count; ++i) {
    sentence += words[random.Skewed(static_cast<std::uint32_t>(words.size()))];
    if (i + 1 < count && random.Below(6) == 0) {
      sentence += comma;
    }
  }
  return sentence + period;
}

void AppendEnglishText(std::string& text, ContentRandom& random, std::uint32_t size) {
  std::uint32_t chapter = 1;
  while (text.size() < size) {
    if (random.Below(12) == 0) {
      text += "Chapter " + std::to_string(chapter++) + "\r\n\r\n";
    }
    std::string line;
    const std::uint32_t sentences = 3 + random.Below(5);
    for (std::uint32_t i = 0; i < sentences; ++i) {
      std::string sentence = EnglishSentence(random);
      if (line.size() + sentence.size() > 76) {
        text += line + "\r\n";
        line.clear();
      }
      line += (line.empty() ? "" : " ") + sentence;
    }
    text += line + "\r\n\r\n";
  }
}

void AppendChineseText(std::string& text, ContentRandom& random, std::uint32_t size) {
  static const std::string chapterStart = Gbk("第");
  static const std::string chapterEnd = Gbk("章");
  std::uint32_t chapter = 1;
  while (text.size() < size) {
    if (random.Below(12) == 0) {
      text += chapterStart + std::to_string(chapter++) + chapterEnd + "\r\n\r\n";
    }
    const std::uint32_t sentences = 2 + random.Below(5);
    for (std::uint32_t i = 0; i < sentences; ++i) {
      text += ChineseSentence(random);
    }
    text += "\r\n\r\n";
  }
}

void AppendMarkupText(std::string& text, ContentRandom& random, std::uint32_t size) {
  text += "<?xml version=\"1.0\" encoding=\"GBK\"?>\r\n<document>\r\n";
  std::uint32_t id = 1;
  while (text.size() < size) {
    text +=
        "  <section id=\"" + std::to_string(id++) + "\" name=\"" + EnglishWord(random) + "\">\r\n";
    const std::uint32_t items = 2 + random.Below(8);
    for (std::uint32_t i = 0; i < items; ++i) {
      const std::string group = EnglishWord(random);
      const std::string key = EnglishWord(random);
      const std::string value = std::to_string(random.Below(100000));
      text += "    <item key=\"" + group + "." + key + "\" value=\"" + value + "\">";
      text += random.Below(2) == 0 ? EnglishSentence(random) : ChineseSentence(random);
      text += "</item>\r\n";
    }
    text += "  </section>\r\n";
  }
}

void AppendTableText(std::string& text, ContentRandom& random, std::uint32_t size) {
  text += Gbk("序号,被乘数,乘数,积,用时(秒),结果") + "\r\n";
  static const std::string right = Gbk("正确");
  static const std::string wrong = Gbk("错误");
  std::uint32_t row = 1;
  while (text.size() < size) {
    const std::uint32_t a = 1 + random.Below(99);
    const std::uint32_t b = 1 + random.Below(99);
    const bool correct = random.Below(8) != 0;
    const std::uint32_t product = correct ? a * b : a * b + 1 + random.Below(9);
    const std::uint32_t seconds = 1 + random.Below(30);
    const std::uint32_t tenths = random.Below(10);
    text += std::to_string(row++) + "," + std::to_string(a) + "," + std::to_string(b) + "," +
            std::to_string(product) + "," + std::to_string(seconds) + "." + std::to_string(tenths) +
            "," + (correct ? right : wrong) + "\r\n";
  }
}

void AppendSettingsText(std::string& text, ContentRandom& random, std::uint32_t size) {
  std::uint32_t section = 1;
  while (text.size() < size) {
    text += '[';
    text += EnglishWord(random);
    text += std::to_string(section++) + "]\r\n";
    const std::uint32_t keys = 3 + random.Below(10);
    for (std::uint32_t i = 0; i < keys; ++i) {
      text += EnglishWord(random);
      text += '_';
      text += EnglishWord(random);
      text += '=';
      text += random.Below(3) == 0 ? std::to_string(random.Below(65536)) : ChineseSentence(random);
      text += "\r\n";
    }
    text += "\r\n";
  }
}

// Bytes shaped like a program image: runs of instruction-like fragments with
// small operands, tables of ascending 32-bit values, zero-terminated string
// tables and zero padding to 512-byte boundaries.
void AppendBinary(std::string& bytes, ContentRandom& random, std::uint32_t size) {
  std::vector<std::string> fragments;
  for (int i = 0; i < 40; ++i) {
    std::string fragment;
    const std::uint32_t length = 1 + random.Below(5);
    for (std::uint32_t j = 0; j < length; ++j) {
      fragment += static_cast<char>(random.Below(256));
    }
    fragments.push_back(fragment);
  }
  bytes += "MZ";
  bytes.append(62, '\0');
  while (bytes.size() < size) {
    switch (random.Below(8)) {
      case 0: {
        std::uint32_t value = random.Below(0x10000000);
        for (std::uint32_t i = 0, n = 16 + random.Below(240); i < n; ++i) {
          value += random.Below(8) * 4;
          bytes.append(reinterpret_cast<const char*>(&value), 4);
        }
        break;
      }
      case 1:
        for (std::uint32_t i = 0, n = 8 + random.Below(40); i < n; ++i) {
          bytes += EnglishWord(random);
          bytes += random.Below(3) == 0 ? std::string("_") + EnglishWord(random) : "";
          bytes += '\0';
        }
        break;
      case 2:
        bytes.append((512 - bytes.size() % 512) % 512, '\0');
        break;
      default:
        for (std::uint32_t i = 0, n = 64 + random.Below(960); i < n; ++i) {
          const std::uint32_t pick = random.Skewed(static_cast<std::uint32_t>(fragments.size()));
          bytes += fragments[random.Skewed(pick + 1)];
          if (random.Below(8) == 0) {
            bytes += static_cast<char>(random.Below(random.Below(4) != 0 ? 16 : 256));
          }
        }
        break;
    }
  }
}

void AppendMedia(std::string& bytes, ContentRandom& random, std::uint32_t size,
                 const std::string& utf8Name) {
  auto endsWith = [&](const char* suffix) {
    const std::string s = suffix;
    return utf8Name.size() >= s.size() &&
           utf8Name.compare(utf8Name.size() - s.size(), s.size(), s) == 0;
  };
  if (endsWith(".png")) {
    bytes += std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
  } else if (endsWith(".wav")) {
    bytes += std::string(
        "RIFF\0\0\0\0WAVEfmt \x10\0\0\0\x01\0\x02\0\x44\xAC\0\0\x10\xB1\x02\0\x04\0\x10\0data", 40);
  }
  while (bytes.size() < size) {
    const std::uint64_t value = random.Next();
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(value));
  }
}

}  // namespace

std::string MakeProductContent(ContentKind kind, std::uint32_t size, std::uint64_t seed,
                               const std::string& utf8Name) {
  ContentRandom random(seed);
  std::string content;
  switch (kind) {
    case ContentKind::ChineseText:
      AppendChineseText(content, random, size);
      break;
    case ContentKind::EnglishText:
      AppendEnglishText(content, random, size);
      break;
    case ContentKind::MarkupText:
      AppendMarkupText(content, random, size);
      break;
    case ContentKind::TableText:
      AppendTableText(content, random, size);
      break;
    case ContentKind::SettingsText:
      AppendSettingsText(content, random, size);
      break;
    case ContentKind::Binary:
      AppendBinary(content, random, size);
      break;
    case ContentKind::Media:
      AppendMedia(content, random, size, utf8Name);
      break;
    case ContentKind::Directory:
    case ContentKind::MainProgram:
      break;
  }
  const bool text = kind != ContentKind::Binary && kind != ContentKind::Media;
  if (text && content.size() > size) {
    // Texts end at a line end, never inside a two-byte character.
    const std::size_t lineEnd = content.rfind("\r\n", size - 2);
    content.resize(lineEnd == std::string::npos ? 0 : lineEnd + 2);
  }
  content.resize(text ? content.size() : size);
  return content;
}
