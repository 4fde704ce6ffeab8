// YouTube style (161-180).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var red = '#ff0033', yt = { f: 'sans', w: 800, c: '#fff' };

  /** A pointer that moves to (x, y) of its parent and clicks at time at. */
  function cursor(c, parent, x, y, at) {
    var e = K.line(parent, '\u25b2',
        { f: 'symbol', s: 70, w: 400, c: '#fff', st: '3px #111',
        css: { position: 'absolute', left: x + 'px', top: y + 'px' } });
    e.classList.add('nobox');
    c.on(function (t) {
      var p = eo(pr(t, at - 0.6, 0.6)), click = t > at && t < at + 0.15;
      pose(e, { x: (1 - p) * 300, y: (1 - p) * 200, r: -30, s: click ? 0.8 : 1,
          o: pr(t, at - 0.7, 0.2) * (1 - pr(t, at + 0.6, 0.3)) });
    });
    return e;
  }
  /** A button that turns to its clicked look at time at. */
  function button(c, parent, text, on, at, st, stOn) {
    var b = K.line(parent, text, m(yt, { s: 56, bg: red, pad: '16px 50px', r: 12 }, st || {}));
    c.on(function (t) {
      var k = t >= at;
      P.setText(b, k ? on : text);
      P.setBg(b, k ? (stOn || '#606060') : (st && st.bg) || red);
      pose(b, { s: t >= at && t < at + 0.15 ? 0.92 : 1 });
    });
    return b;
  }

  D.add(161, function (c) {
    var a = K.area(c, 'c'), hold = div(a, null, null, { position: 'relative' });
    button(c, hold, 'SUBSCRIBE', 'SUBSCRIBED \u2713', 1.6);
    cursor(c, hold, 300, 40, 1.6);
    c.on(P.In.pop(hold, 0.2, 0.5));
  });
  D.add(162, function (c) {
    // A thumbs-up drawn from two rounded boxes: the fist and the thumb.
    var a = K.area(c, 'c'), hand = div(a, null, null,
        { position: 'relative', width: '260px', height: '260px' });
    var thumb = div(hand, 'abs', null,
        { left: '70px', top: '0', width: '70px', height: '150px', borderRadius: '35px',
        transform: 'rotate(12deg)' });
    var fist = div(hand, 'abs', null,
        { left: '40px', top: '100px', width: '190px', height: '150px', borderRadius: '30px' });
    var cuff = div(hand, 'abs', null,
        { left: '0', top: '110px', width: '50px', height: '140px', borderRadius: '10px' });
    var n = K.line(a, 'LIKE', m(yt, { s: 60, mt: 20 }));
    c.on(function (t) {
      var p = pr(t, 0.2, 0.5), on = t > 1.0, col = on ? '#0a84ff' : '#fff';
      [thumb, fist, cuff].forEach(function (e) { P.setBg(e, col); });
      P.setColor(n, col);
      pose(hand, { s: p <= 0 ? 0.001 : P.back(p) * (t > 1.0 && t < 1.2 ? 1.2 : 1), r: -(1 - p) * 40,
          o: p > 0 ? 1 : 0 });
    });
  });
  D.add(163, function (c) {
    var a = K.area(c, 'b'), row = div(a, 'row', null, { gap: '30px', position: 'relative' });
    var like = button(c, row, '\u2661 LIKE', '\u2665 LIKED', 1.0, { bg: '#303030' }, '#0a84ff');
    var sub = button(c, row, 'SUBSCRIBE', 'SUBSCRIBED', 2.0);
    var bell = button(c, row, '\u266a', '\u266a ON', 3.0, { bg: '#303030' }, '#ffd60a');
    c.on(P.In.rise(row, 0.2, 0.5));
    [[like, 1.0], [sub, 2.0], [bell, 3.0]].forEach(function (q) {
      c.on(function (t) { pose(q[0], { s: t >= q[1] && t < q[1] + 0.15 ? 0.9 : 1 }); });
    });
  });
  D.add(164, function (c) {
    var a = K.area(c, 'c'), row = div(a, 'row', null, { gap: '60px', alignItems: 'center' });
    var next = div(row, 'col', null,
        { width: '640px', height: '360px', border: '6px solid #fff', borderRadius: '14px',
        background: 'rgba(0,0,0,.45)', justifyContent: 'center' });
    K.line(next, 'WATCH NEXT', m(yt, { s: 40, c: '#aaa' }));
    K.line(next, c.word('S'), m(yt, { s: 64 }), 580);
    var ch = div(row, 'col', null, { alignItems: 'center' });
    div(ch, null, null, { width: '300px', height: '300px', borderRadius: '50%', border: '6px solid #fff',
        background: 'rgba(0,0,0,.45)' });
    K.line(ch, 'SUBSCRIBE', m(yt, { s: 40, bg: red, pad: '10px 30px', r: 8, mt: 20 }));
    c.on(P.In.slideL(next, 0.4, 0.8, 500)); c.on(P.In.slideR(ch, 0.7, 0.8, 500));
  });
  D.add(165, D.block({ at: 0.2, gap: 0.35, d: 0.4,
      lines: [['A', m('big', { s: 190, w: 900, up: true, c: '#fff' }), 'slam'],
      ['H', m(yt, { s: 60, bg: red, pad: '6px 30px', r: 10, mt: 20 }), 'stretch']] }, function (c, b) {
    c.on(P.Loop.shake(b.col, 0.55, 0.35, 30));
  }));
  D.add(166, function (c) {
    var a = K.area(c, 'b'), track = div(a, null, null,
        { width: '1600px', height: '12px', background: 'rgba(255,255,255,.35)', position: 'relative' });
    var played = div(track, 'abs', null,
        { left: 0, top: 0, width: '1600px', height: '12px', background: red, transformOrigin: '0 0' });
    [0.22, 0.48, 0.71].forEach(function (x) {
      div(track, 'abs', null, { left: (1600 * x) + 'px', top: 0, width: '8px', height: '12px',
          background: '#111' });
    });
    var label = K.line(track, c.word('S'),
        m(yt, { s: 44, bg: 'rgba(0,0,0,.8)', pad: '8px 20px', r: 8,
        css: { position: 'absolute', left: (1600 * 0.48 - 20) + 'px', bottom: '40px' } }), 700);
    c.on(P.In.fade(track, 0.2, 0.4));
    c.on(function (t) { pose(played, { sx: Math.max(0.001, 0.3 + 0.25 * eo(pr(t, 0.4, 1.6))) }); });
    c.on(P.In.pop(label, 1.6, 0.4));
  });
  D.add(167, function (c) {
    var bar = K.box(c.root, 0, c.H - 14, c.W, 14, { bg: 'rgba(255,255,255,.3)' });
    var fill = K.box(bar, 0, 0, c.W, 14, { bg: red, css: { transformOrigin: '0 0' } });
    c.on(function (t) { pose(fill, { sx: Math.max(0.001, t / c.total) }); });
    K.block(c, { pos: 'b', at: 0.4, d: 0.6, lines: [['S', m('mid', { s: 60 }), 'rise']] });
  });
  D.add(168, function (c) {
    var a = K.area(c, 'br'), card = div(a, 'row', null,
        { background: 'rgba(20,20,20,.9)', borderRadius: '16px', padding: '20px', gap: '24px' });
    div(card, null, null, { width: '260px', height: '146px', borderRadius: '8px',
        background: 'linear-gradient(135deg,#3a4a5c,#c98a5c)' });
    var col = div(card, 'col', null, { alignItems: 'flex-start' });
    K.line(col, 'WATCH NEXT', m(yt, { s: 28, c: '#aaa' }));
    K.line(col, c.word('S'), m(yt, { s: 50 }), 620);
    K.line(col, c.word('A'), m(yt, { s: 34, w: 500, c: '#ccc' }), 620);
    c.on(P.In.slideR(card, 0.3, 0.6, 800));
  });
  D.add(169, function (c) {
    var a = K.area(c, 'c');
    K.line(a, 'COMMENT BELOW', m(yt, { s: 80, bg: '#fff', c: '#111', pad: '20px 50px', r: 40 }));
    var arrow = K.line(a, '\u2193',
        { f: 'symbol', s: 180, w: 400, c: '#fff', sh: '0 4px 16px rgba(0,0,0,.5)' });
    c.on(P.In.pop(a, 0.2, 0.5)); c.on(P.Loop.float(arrow, 20, 0.8, 0.8));
  });
  D.add(170, D.block({ at: 0.2, gap: 0.3, d: 0.4,
      lines: [['S', { f: 'display', s: 200, w: 900, c: '#ffe94d', st: '22px #000', up: true,
      css: { transform: 'rotate(-3deg)' } }, 'slam']] }));
  D.add(171, function (c) {
    var a = K.area(c, 'c');
    K.line(a, 'PREMIERES IN', m(yt, { s: 44, c: '#ccc', ls: 0.2 }));
    var clock = K.line(a, '0:05', { f: 'mono', s: 220, w: 700, c: '#fff', sh: '0 4px 20px rgba(0,0,0,.6)' });
    var s = K.line(a, c.word('S'), m('big', { s: 100, mt: 10 }), 1600);
    c.on(function (t) {
      var left = Math.max(0, 5 - Math.floor(Math.max(0, t - 0.5)));
      P.setText(clock, left > 0 ? '0:0' + left : 'LIVE');
      P.setColor(clock, left > 0 ? '#fff' : red);
    });
    c.on(P.In.fade(a, 0.2, 0.5)); c.on(P.In.rise(s, 5.6, 0.6));
  });
  D.add(172, function (c) {
    var card = K.block(c, { pos: 'b', at: 0.3, gap: 0.3, d: 0.6, panel: { bg: red, pad: '20px 60px', r: 14 },
        panelIn: 'stretch', lines: [['=\u25b6 FULL VIDEO ON MY CHANNEL', m(yt, { s: 56 })],
        ['A', m(yt, { s: 36, w: 600 })], ['S', m(yt, { s: 36, w: 600, it: true })]] });
  });
  D.add(173, function (c) {
    var a = K.area(c, 'c');
    var btn = K.line(a, 'JOIN', m(yt, { s: 80, bg: '#0a84ff', pad: '20px 90px', r: 999 }));
    c.on(P.In.pop(btn, 0.2, 0.5));
    for (var i = 0; i < 6; ++i) (function (i) {
      var ang = i / 6 * Math.PI * 2,
          bd = K.line(c.root, ['\u2605', '\u2666', '\u2665', '\u2663', '\u2660', '\u265b'][i],
          { f: 'symbol', s: 80, w: 400, c: ['#ffd60a', '#35e8ff', '#ff2d55', '#34c759', '#fff', '#bf5af2'][i],
          css: { position: 'absolute', left: (c.W / 2 + Math.cos(ang) * 380 - 30) + 'px',
          top: (c.H / 2 + Math.sin(ang) * 220 - 50) + 'px' } });
      bd.classList.add('nobox');
      c.on(P.In.pop(bd, 0.8 + i * 0.2, 0.4));
    })(i);
  });
  D.add(174, function (c) {
    var a = K.area(c, 'c'), plaque = div(a, 'col', null,
        { background: 'linear-gradient(135deg,#f4f4f4,#b8b8b8 50%,#efefef)', padding: '50px 90px',
        borderRadius: '20px', boxShadow: '0 10px 30px rgba(0,0,0,.5)' });
    K.line(plaque, '\u25b6', { f: 'symbol', s: 150, w: 400, c: '#fff', bg: red, pad: '0 50px', r: 40 });
    var n = K.line(plaque, '0', { f: 'display', s: 110, w: 900, c: '#333', mt: 20 });
    c.on(P.count(n, 0.6, 2.0, 0, 100000, function (v) {
      return v >= 100000 ? '100K' : Math.round(v / 1000) + 'K';
    }));
    c.on(P.In.zoom(plaque, 0.2, 0.6));
    K.confetti(c, 40, 1.8, ['#ffd60a', '#ff0033', '#fff', '#35e8ff']);
  });
  D.add(175, function (c) {
    K.block(c, { pos: 'l', align: 'flex-start', at: 0.3, gap: 0.4, d: 0.6,
        lines: [['S', m('big', { s: 120 }), 'slideL'], ['A', m('small'), 'fade']] });
    var box = K.box(c.root, c.W - 640, 120, 540, c.H - 240,
        { bg: 'rgba(15,15,15,.8)', r: 16, css: { overflow: 'hidden' } });
    var col = div(box, 'col', null,
        { position: 'absolute', left: '24px', right: '24px', bottom: '20px',
        alignItems: 'flex-start', gap: '16px' });
    var msgs = ['so good \u2665', 'who else is here?', 'replay x10', 'the drop!!',
        'from ' + (c.word('A') || 'here') + ' fans', 'chills', 'best one yet', 'turn it up'];
    var rows = msgs.map(function (q, i) {
      var r = K.line(col, q, { f: 'sans', s: 34, w: 600,
          c: ['#ffd60a', '#35e8ff', '#ff8fd1', '#7cff6b'][i % 4] + '' });
      return r;
    });
    c.on(P.In.fade(box, 0.2, 0.4));
    c.on(function (t) {
      rows.forEach(function (r, i) { pose(r, { o: t > 0.5 + i * 0.5 ? 1 : 0 }); });
      pose(col, { y: 0 });
    });
  });
  D.add(176, function (c) {
    var card = K.block(c, { at: 0.3, gap: 0.15, d: 0.4, enter: 'slideR',
        panel: { bg: 'rgba(20,20,20,.9)', pad: '36px 60px', r: 18, css: { alignItems: 'flex-start' } },
        panelIn: 'fade', align: 'flex-start',
      lines: [['=PLAYLIST', m(yt, { s: 30, c: '#aaa', ls: 0.2 })], ['A', m(yt, { s: 70 })],
          ['=1   Intro', m(yt, { s: 40, w: 500 })], ['=2   Main single', m(yt, { s: 40, w: 500 })],
          ['=3   Live session', m(yt, { s: 40, w: 500 })], ['=4   Acoustic', m(yt, { s: 40, w: 500 })]] });
  });
  D.add(177, function (c) {
    var a = K.area(c, 'br'), row = div(a, 'row', null, { gap: '14px', opacity: 0.8 });
    K.icon(row, '\u25b6', 56, 'rgba(255,255,255,.85)', '#111');
    K.line(row, c.word('A'), m(yt, { s: 40, c: 'rgba(255,255,255,.85)' }), 600);
    c.on(P.In.fade(row, 0.4, 1.0));
  });
  D.add(178, function (c) {
    var a = K.area(c, 'b');
    var e = K.line(a, c.word('X'),
        { f: 'sans', s: 58, w: 500, c: '#fff', bg: 'rgba(0,0,0,.75)', pad: '6px 20px',
        css: { whiteSpace: 'normal', textAlign: 'center', maxWidth: '1500px' } });
    c.on(function (t) { pose(e, { o: t >= 0.3 ? 1 : 0 }); });
  });
  D.add(179, D.block({ at: 0.3, gap: 1.0, d: 1.2,
      lines: [['S', { f: 'hand', s: 140, w: 700, c: '#fff', sh: '0 3px 10px rgba(0,0,0,.5)' }, 'fade']] },
      function (c, b) {
    var g = D.svg(b.col, 900, 60); P.css(g.el, { position: 'relative' });
    var path = g.add(null, 'path',
        { d: 'M 20 30 C 200 10 400 50 600 25 S 820 20 880 35', fill: 'none', stroke: '#ffd60a',
        'stroke-width': 10, 'stroke-linecap': 'round', 'stroke-dasharray': 1000, 'stroke-dashoffset': 1000 });
    c.on(function (t) {
      path.setAttribute('stroke-dashoffset', String(Math.round(1000 * (1 - P.eio(pr(t, 1.2, 1.0))))));
    });
  }));
  D.add(180, D.block({ at: 0.3, gap: 0.5, d: 0.8,
      panel: { bg: 'rgba(255,255,255,.95)', pad: '40px 90px', r: 30 }, panelIn: 'pop',
      lines: [['=see you next time!', { f: 'script', s: 110, w: 700, c: '#ff0033' }],
      ['S', { f: 'sans', s: 40, w: 700, c: '#333' }],
      ['=\u2665 \u2665 \u2665', { f: 'symbol', s: 40, w: 400, c: '#ff0033', mt: 10 }]] }));
})();
