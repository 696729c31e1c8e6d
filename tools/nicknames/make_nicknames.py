#!/usr/bin/env python3
"""Write data/generators/nicknames.txt, the built-in nickname list.

The list is ours: pet names Chinese parents call their children by, in four
groups below. The file holds every nickname once, in the order of its pinyin
(first reading of each character, then GBK order), followed by a second block
that repeats the most common ones, as a list gathered from several sources
does; the nickname window drops the repeats. The shape (1,306 lines, 902
distinct nicknames: 376 doubled, 379 beginning with 小, 127 ending with 儿, the
rest of no pattern; 1,129 lines of two characters, 175 of three, 2 of four)
is checked by check_nicknames.py.

Usage: make_nicknames.py [--root DIR]
"""

import argparse
import os

# XX: the doubled form of a character, the commonest kind of pet name.
DOUBLED = """
安 昂 艾 爱 宝 贝 彬 斌 冰 波 博 灿 畅 超 晋 晨 辰 宸 琛 橙 澄 初 楚 川 春 纯 聪 翠 丹 蛋 当 叮
丁 点 迪 笛 蝶 东 冬 咚 兜 豆 嘟 墩 朵 多 恩 凡 帆 方 芳 菲 霏 飞 芬 丰 峰 枫 凤 福 歌 格 瓜 乖
果 海 含 涵 晗 航 好 豪 浩 皓 昊 禾 和 荷 恒 红 虹 宏 鸿 虎 花 华 欢 辉 卉 慧 惠 吉 佳 嘉 健 江
娇 杰 洁 金 锦 瑾 京 晶 菁 景 静 婧 娟 军 君 俊 骏 凯 康 珂 可 坤 兰 岚 蓝 朗 乐 雷 蕾 磊 丽 莉
莲 亮 林 琳 霖 玲 铃 灵 凌 龙 璐 露 鹿 洛 麦 满 曼 毛 梅 美 萌 蒙 梦 咪 米 棉 苗 淼 妙 敏 明 茗
铭 墨 茉 沫 木 沐 娜 南 楠 囡 妮 念 宁 牛 妞 暖 诺 糯 盼 佩 鹏 皮 平 萍 七 奇 琦 琪 祺 千 芊 倩
茜 强 乔 巧 琴 沁 青 清 晴 庆 秋 球 然 冉 荣 蓉 柔 茹 蕊 瑞 睿 润 若 森 莎 珊 姗 杉 诗 尧 书 舒
帅 双 爽 顺 丝 思 松 苏 糖 桃 淘 涛 腾 天 田 甜 恬 婷 亭 桐 童 彤 图 兔 团 娃 婉 旺 微 薇 伟 文
雯 西 希 溪 熙 嘻 曦 喜 夏 霞 仙 贤 香 湘 祥 翔 潇 小 晓 筱 笑 心 欣 新 馨 鑫 星 杏 熊 秀 旭 轩
萱 璇 雪 丫 芽 雅 亚 言 妍 艳 燕 扬 阳 杨 洋 瑶 遥 耀 叶 一 伊 依 宜 怡 亦 艺 易 奕 逸 毅 音 茵
英 樱 迎 莹 盈 硕 颖 勇 优 悠 佑 柚 呦 宇 羽 雨 语 玉 钰 煜 元 圆 源 媛 远 月 悦 越 云 芸 允 韵
仔 崽 泽 喆 哲 珍 真 臻 芝 志 智 舟 洲 珠 竹 壮 卓 姿 泉 梓 紫 啾 周 琼
""".split()

# 小X and 小XY: 小 before a character of the name or before a thing small and dear.
SMALL = """
小宝 小贝 小冰 小波 小彬 小灿 小超 小晨 小橙 小川 小春 小聪 小翠 小丹 小迪 小丁 小东 小冬 小豆 小朵
小飞 小凤 小芬 小峰 小福 小刚 小歌 小果 小海 小涵 小航 小浩 小禾 小荷 小红 小虎 小花 小华 小欢 小辉
小慧 小佳 小杰 小洁 小金 小晶 小静 小娟 小军 小君 小俊 小凯 小康 小可 小坤 小兰 小岚 小蓝 小乐 小雷
小蕾 小磊 小莉 小丽 小亮 小琳 小玲 小灵 小龙 小璐 小露 小鹿 小满 小曼 小毛 小梅 小美 小萌 小蒙 小咪
小米 小棉 小苗 小敏 小明 小墨 小沫 小楠 小妮 小宁 小牛 小妞 小暖 小诺 小鹏 小萍 小琪 小倩 小强 小巧
小琴 小青 小晴 小秋 小然 小蓉 小茹 小瑞 小森 小莎 小珊 小诗 小石 小书 小帅 小双 小顺 小松 小苏 小甜
小婷 小彤 小童 小涛 小桃 小天 小田 小恬 小薇 小文 小雯 小伟 小溪 小喜 小霞 小仙 小香 小祥 小欣 小新
小星 小旭 小萱 小雪 小雅 小燕 小阳 小洋 小瑶 小叶 小依 小怡 小艺 小奕 小樱 小莹 小颖 小勇 小优 小悠
小鱼 小宇 小羽 小雨 小玉 小元 小圆 小媛 小月 小悦 小云 小芸 小哲 小珍 小真 小志 小智 小舟 小竹 小壮
小卓 小紫 小梓 小胖 小乖 小七 小白 小芳 小丫 小娃 小崽 小熊 小马 小羊 小兔 小蝶 小安 小北 小蓓 小博
小畅 小辰 小宸 小驰 小楚 小帆 小菲 小枫 小瓜 小豪 小皓 小恒 小鸿 小千 小芊 小乔 小睿 小润 小若 小山
小硕 小思 小穗 小泰 小腾 小桐 小团 小婉 小熙 小夏 小贤 小湘 小翔 小潇 小树 小筱 小馨 小鑫 小轩 小璇
小妍 小扬 小杨 小尧 小遥 小一 小伊 小亦 小逸 小毅 小茵 小英 小盈 小友 小佑 小柚 小钰 小远 小越 小泽
小洲 小珠 小爱 小小
小豆豆 小石头 小可爱 小宝贝 小甜心 小太阳 小星星 小月亮 小苹果 小樱桃 小葡萄 小兔子 小老虎 小熊猫 小海豚
小天使 小公主 小王子 小精灵 小辣椒 小馒头 小包子 小饺子 小汤圆 小土豆 小番茄 小橘子 小桃子 小毛豆 小花生
小核桃 小萝卜 小白菜 小南瓜 小冬瓜 小糖果 小饼干 小布丁 小果冻 小奶糖 小棉袄 小乖乖 小胖墩 小机灵 小淘气
小不点 小可乐 小雪花 小雨点 小贝壳 小浪花 小白兔 小松鼠 小蜜蜂 小蝴蝶 小燕子 小猴子 小狮子 小丸子 小草莓
小芒果 小柚子 小柠檬 小西瓜 小豆芽 小豌豆 小米粒 小糯米 小团子 小饭团 小粽子 小金鱼 小福星 小吉祥 小如意
小喜鹊 小百灵 小黄鹂 小云朵 小彩虹 小石榴 小荷花 小茉莉 小雏菊 小铃铛 小博士 小秀才 小蜗牛 小悟空 小虎子
小胖子 小丫头 小妞妞 小宝宝 小贝贝 小乐乐 小甜甜 小毛毛 小牛牛 小朵朵 小果果 小糖糖 小美美 小花花 小皮球
小叮当 小海星 小鲸鱼 小绵羊 小星辰 小暖阳 小不点儿 小开心果
""".split()

# X儿: the old and still loved way of making a name tender.
ER = """
月儿 星儿 云儿 燕儿 蝶儿 雪儿 梅儿 兰儿 莲儿 荷儿 芳儿 玉儿 珠儿 乐儿 欢儿 甜儿 妞儿 果儿 豆儿 朵儿
花儿 苗儿 叶儿 春儿 秋儿 冬儿 夏儿 晴儿 雨儿 露儿 虎儿 龙儿 凤儿 鹿儿 鱼儿 莺儿 蕾儿 琪儿 婷儿 媛儿
婉儿 菲儿 霏儿 萱儿 瑶儿 琳儿 玲儿 灵儿 蓉儿 芸儿 茵儿 莹儿 颖儿 盈儿 怡儿 依儿 伊儿 宁儿 静儿 晶儿
敏儿 慧儿 惠儿 娟儿 秀儿 巧儿 娇儿 琴儿 翠儿 红儿 青儿 紫儿 彤儿 丹儿 然儿 欣儿 心儿 馨儿 悦儿 韵儿
诗儿 语儿 可儿 萌儿 沫儿 涵儿 晨儿 曦儿 溪儿 汐儿 岚儿 筱儿 晓儿 珊儿 莎儿 娜儿 妮儿 楠儿 糖儿 桃儿
杏儿 樱儿 雁儿 铃儿 锦儿 柳儿 芽儿 福儿 喜儿 顺儿 康儿 平儿 飞儿 鹏儿 浩儿 轩儿 杰儿 俊儿 明儿 阳儿
小鱼儿 小猫儿 珍儿 茉儿 笑儿 薇儿
""".split()

# Pet names of no pattern: 阿 before a character, birth order, and old homely names.
OTHER = """
阿峰 阿慧 阿静 阿美 安琪 大宝 二宝 三宝 大毛 二毛 大壮 石头 铁蛋 二丫 丫头 虎子 柱子 豆包 糖豆 豆丁
糖宝 福宝 胖墩 米宝
""".split()

# Nicknames listed again in the second block, with how many extra lines each gets. Their order is
# the first block's.
REPEATS_TWO = 342   # extra lines of two characters (229 + the distinct three-character count)
REPEATS_THREE = 62  # extra lines of three characters (175 − the distinct three-character count)


# The table lists some characters under a rarer reading first; these sort by the reading a nickname
# has (the one the program shows).
COMMON_READINGS = {
    "南": "nan", "卜": "bu", "叶": "ye", "喆": "zhe", "奇": "qi", "强": "qiang", "思": "si",
    "杉": "shan", "橙": "cheng", "汤": "tang", "石": "shi", "红": "hong", "胖": "pang", "若": "ruo",
    "茄": "qie", "蓝": "lan", "铛": "dang", "露": "lu",
}


def readings(root):
    """First reading (no tone) of every character of the GB2312 pinyin table, with the overrides."""
    first = {}
    with open(os.path.join(root, "data/engine/pinyin_table.txt"), encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) != 2:
                continue
            syllable = parts[0].rstrip("012345")
            for ch in parts[1]:
                first.setdefault(ch, syllable)
    first.update(COMMON_READINGS)
    return first


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "../.."))
    args = parser.parse_args()
    pinyin = readings(args.root)

    doubled = [c + c for c in DOUBLED]
    names = []
    for n in doubled + SMALL + ER + OTHER:
        if n not in names:
            names.append(n)

    def key(n):
        return ([pinyin.get(c, "~") for c in n], n.encode("gbk"))

    names.sort(key=key)
    twos = [n for n in names if len(n) == 2]
    threes = [n for n in names if len(n) == 3]
    # The commonest come again: the doubled names and the short 小 names first, in list order.
    common_two = [n for n in twos if n[0] == n[1] or n[0] == "小"] + [n for n in twos if not (n[0] == n[1] or n[0] == "小")]
    repeats = [common_two[i % len(common_two)] for i in range(REPEATS_TWO)]
    repeats += [threes[i % len(threes)] for i in range(REPEATS_THREE)]
    repeats.sort(key=key)

    out = os.path.join(args.root, "data/generators/nicknames.txt")
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        for n in names + repeats:
            f.write(n + "\n")
        f.write("\n\n")
    print(f"{len(names)} nicknames, {len(names) + len(repeats)} lines -> {out}")


if __name__ == "__main__":
    main()
