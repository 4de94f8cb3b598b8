#include "features/legal/domain/legal_documents.h"

namespace orvane::legal {

namespace {

const QString kCredits = QStringLiteral(R"(岚驿客户端由下列开源项目与素材构成。感谢它们的作者与维护者。

## 素材
- 镭射贴纸的字形：Noto Sans CJK（SIL Open Font License 1.1），由 Google 与 Adobe 发布。
- 贴纸与图表标注的手写字形：Klee One、LXGW WenKai 与 Dancing Script（均为 SIL Open Font License 1.1）。
- 聊天表情动画：由 Noto Color Emoji（SIL Open Font License 1.1）的字形在构建时生成，以 rlottie 播放。
- 氛围背景中的 ASCII 海洋：岚驿团队自行绘制的字符动画，不取自第三方素材。

## 开源组件
- Qt 6（LGPL-3.0）：界面、网络、多媒体与 QML 运行环境。
- QCoro（MIT）：Qt 上的 C++ 协程。
- simdjson（Apache-2.0）：JSON 解析。
- Boost.JSON（Boost Software License 1.0）：JSON 读写。
- cmark-gfm（BSD-2-Clause）：聊天消息的 Markdown 渲染。
- rlottie（MIT）：表情动画播放。
- QtKeychain（BSD-3-Clause）：在系统钥匙串中保存登录凭据。
- libheif（LGPL-3.0）：读取 HEIC / HEIF 图片。
- libqrencode（LGPL-2.1）与 ZXing-C++（Apache-2.0）：二维码的生成与识别。
)");

const QString kTerms = QStringLiteral(
    R"(欢迎使用岚驿。本协议是你与岚驿服务运营方之间关于使用岚驿客户端与服务的约定。注册或使用岚驿，即表示你已阅读并同意本协议。

## 服务内容
岚驿是面向团队的任务协作服务：你可以创建岚驿、邀请成员、发布并确认任务、在大厅与私信中交流，并使用 AI 助手协助工作。

## 账号
- 你应使用真实、可联系的邮箱注册，并妥善保管密码与访问令牌。
- 账号仅供你本人使用；因保管不善造成的损失由你自行承担。
- 发现账号被他人使用时，请立即修改密码并联系我们。

## 使用规范
- 不得发布违法、侵权、骚扰、色情、暴力或垃圾信息。
- 不得干扰服务的正常运行，不得绕过访问限制或批量抓取数据。
- 对违反规范的内容与账号，我们可以在核实后删除内容、限制功能或停用账号。

## 你的内容
你在岚驿中发布的任务、消息与文件归你或你的团队所有。为提供服务，你授权我们在必要范围内存储、传输与展示这些内容；我们不会将其用于与服务无关的目的。

## 服务的可用性
我们会尽力保持服务稳定，但可能因维护、升级或不可抗力而中断。重要变更会提前通过应用内公告告知。

## 协议变更与终止
我们可能更新本协议，更新后会在应用内公告；继续使用即视为接受更新后的协议。你可以随时停止使用并注销账号。

## 联系我们
如对本协议有疑问，请通过「意见反馈」或邮件 support@orvane.app 联系我们。
)");

const QString kPrivacy =
    QStringLiteral(R"(本政策说明岚驿如何处理你的信息。我们只收集提供服务所必需的信息，并尽力保护它们。

## 我们处理的信息

### 账号信息
注册邮箱、显示名称、头像与个人设置，用于识别你的账号并让团队成员认出你。

### 协作内容
你创建或参与的岚驿、任务、确认记录与附件，用于向你和你的团队提供协作功能。

### 沟通内容
大厅与私信中的消息、语音与图片，仅向对话的参与者展示。

### 在线状态
你是否在线与最近上线时间；你可以在隐私设置中选择谁能看到。

### 通知
为向你发送通知，我们会保存通知记录与设备的推送标识。

### 意见反馈
你主动提交的反馈内容、截图、联系方式，以及应用版本与设备型号。

### 安全与运行日志
登录时间、请求记录与错误信息，用于保障账号安全与排查故障；日志中不记录密码与令牌。

### 设备权限
相机、相册、麦克风与文件访问仅在你使用相应功能时请求，你可以随时在系统设置中关闭。

## 谁能看到你的内容
岚驿中的内容仅对该岚驿的成员可见；私信仅对双方可见。AI 助手只在你或团队调用时读取其工作所需的内容。

## 服务提供方与存储
数据存储在服务运营方的服务器上。为提供模型能力，调用 AI 助手时相关内容会发送给相应的模型服务商。

## 保存期限
信息在提供服务所需的期间内保存；注销账号后，我们会在合理期限内删除或匿名化你的个人信息。

## 你的权利
你可以查看、更正和删除你的个人信息，导出你的内容，或注销账号。

## 安全
我们采用传输加密、访问控制与最小权限原则保护你的信息。

## 未成年人
岚驿面向成年人。未成年人应在监护人的同意与指导下使用。

## 政策更新
本政策更新后，我们会在应用内告知；重大变更会请你再次确认。
)");

} // namespace

const std::vector<LegalDocument> &legalDocuments()
{
    static const std::vector<LegalDocument> documents{
        {QStringLiteral("credits"), QStringLiteral("开源致谢"), QStringLiteral("感谢以下项目与素材的作者"), kCredits},
        {QStringLiteral("terms"), QStringLiteral("用户协议"), QStringLiteral("更新日期：2026 年 12 月 6 日"), kTerms},
        {QStringLiteral("privacy"), QStringLiteral("隐私政策"), QStringLiteral("更新日期：2026 年 12 月 6 日"),
         kPrivacy},
    };
    return documents;
}

std::optional<LegalDocument> legalDocument(const QString &id)
{
    for (const LegalDocument &d : legalDocuments()) {
        if (d.id == id)
            return d;
    }
    return std::nullopt;
}

QString legalRouteName(const QString &id)
{
    return QStringLiteral("legal-") + id;
}

QList<QString> consentDocumentIds()
{
    return {QStringLiteral("terms"), QStringLiteral("privacy")};
}

QList<LegalLine> parseLegalBody(const QString &body)
{
    QList<LegalLine> out;
    const QString trimmed = body.trimmed();
    const auto lines = QStringView(trimmed).split(u'\n');
    out.reserve(lines.size());
    for (QStringView raw : lines) {
        qsizetype end = raw.size();
        while (end > 0 && raw.at(end - 1).isSpace())
            --end;
        const QStringView line = raw.left(end);
        if (line.isEmpty())
            out.append({LegalLine::Kind::gap, {}});
        // "## " with nothing after it is an empty heading, though trimming
        // left only its marks.
        else if (line.startsWith(u"## ") || line == u"##")
            out.append({LegalLine::Kind::heading, line.mid(3).toString()});
        else if (line.startsWith(u"### ") || line == u"###")
            out.append({LegalLine::Kind::subheading, line.mid(4).toString()});
        else if (line.startsWith(u"- "))
            out.append({LegalLine::Kind::item, line.mid(2).toString()});
        else
            out.append({LegalLine::Kind::paragraph, line.toString()});
    }
    return out;
}

const QList<ShippedComponent> &shippedComponents()
{
    static const QList<ShippedComponent> components{
        {QStringLiteral("Qt 6"), QStringLiteral("LGPL-3.0"), QStringLiteral("界面、网络、多媒体与 QML 运行环境")},
        {QStringLiteral("QCoro"), QStringLiteral("MIT"), QStringLiteral("Qt 上的 C++ 协程")},
        {QStringLiteral("simdjson"), QStringLiteral("Apache-2.0"), QStringLiteral("JSON 解析")},
        {QStringLiteral("Boost.JSON"), QStringLiteral("BSL-1.0"), QStringLiteral("JSON 读写")},
        {QStringLiteral("cmark-gfm"), QStringLiteral("BSD-2-Clause"), QStringLiteral("Markdown 渲染")},
        {QStringLiteral("rlottie"), QStringLiteral("MIT"), QStringLiteral("表情动画播放")},
        {QStringLiteral("QtKeychain"), QStringLiteral("BSD-3-Clause"), QStringLiteral("系统钥匙串")},
        {QStringLiteral("libheif"), QStringLiteral("LGPL-3.0"), QStringLiteral("HEIC / HEIF 图片")},
        {QStringLiteral("libqrencode"), QStringLiteral("LGPL-2.1"), QStringLiteral("二维码生成")},
        {QStringLiteral("ZXing-C++"), QStringLiteral("Apache-2.0"), QStringLiteral("二维码识别")},
        {QStringLiteral("Noto Sans CJK"), QStringLiteral("OFL-1.1"), QStringLiteral("中文字体")},
        {QStringLiteral("Klee One"), QStringLiteral("OFL-1.1"), QStringLiteral("贴纸字体")},
        {QStringLiteral("LXGW WenKai"), QStringLiteral("OFL-1.1"), QStringLiteral("贴纸字体")},
        {QStringLiteral("Dancing Script"), QStringLiteral("OFL-1.1"), QStringLiteral("贴纸字体")},
        {QStringLiteral("Noto Color Emoji"), QStringLiteral("OFL-1.1"), QStringLiteral("表情字形")},
    };
    return components;
}

} // namespace orvane::legal
