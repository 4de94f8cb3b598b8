import QtQuick
import Orvane.Widgets

// Bot status avatars and the context metrics card for the kit gallery.
Column {
    width: 460
    spacing: 14
    Accessible.role: Accessible.Grouping
    Accessible.name: "机器人状态"
    BotMetricsSample {
        id: orbitMetrics
        contextWindowTokens: 200000; contextUsedTokens: 64000; contextRatio: 0.32; ringProgress: 0.5
        compactionThresholdRatio: 0.8; lastCacheHitRatio: 0.82
    }
    BotMetricsSample {
        id: hexMetrics
        contextWindowTokens: 128000; contextUsedTokens: 115200; contextRatio: 0.9; ringProgress: 0.1
        lastCacheHitRatio: 0.34
    }
    BotMetricsSample {
        id: cardMetrics
        contextWindowTokens: 200000; contextUsedTokens: 75200; contextRatio: 0.376; ringProgress: 0.47
        compactionThresholdRatio: 0.8; lastCacheHitRatio: 0.71; cumulativeCacheHitRatio: 0.5; turnCount: 12
    }
    Row {
        spacing: 22
        BotStatusAvatar {
            name: "小岚"; spec: "geometric:orbit"; size: 48; showStatus: true; live: true; showCache: true; bridgeMode: "HOSTED_BYOK"
            metrics: orbitMetrics.map
        }
        BotStatusAvatar {
            name: "令牌"; spec: "geometric:hex"; size: 40; showStatus: true; live: false; showCache: true; bridgeMode: "EXTERNAL"
            metrics: hexMetrics.map
        }
        BotStatusAvatar { name: "停用"; size: 30; showStatus: true; botEnabled: false }
        BotStatusAvatar { name: "端侧"; size: 30; showStatus: true; live: true; bridgeMode: "LOCAL_DIRECT" }
    }
    BotContextMetricsCard {
        width: parent.width
        caption: "Anthropic · claude"
        bridgeMode: "HOSTED_BYOK"
        canCompact: true
        canReset: true
        metrics: cardMetrics.map
    }
    BotContextMetricsCard { width: parent.width; bridgeMode: "LOCAL_BRIDGE" }
}
