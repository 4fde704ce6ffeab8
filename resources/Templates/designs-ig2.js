// Instagram style, second part (141-160).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var ink = function (s, w, col) { return { f: 'round', s: s, w: w || 800, c: col || '#111' }; };

  D.add(141, function (c) {
    var card = D.card(c, 'c', 0.3);
    K.line(card, 'ADD YOURS', m(ink(36, 900, '#fff'), { bg: D.IG, pad: '6px 24px', r: 999 }));
    K.line(card, c.word('S'), m(ink(72), { mt: 16 }), 1150);
    var row = div(card, 'row', null, { gap: '0', marginTop: '20px' });
    for (var i = 0; i < 4; ++i) {
      var av = div(row, null, null,
          { width: '70px', height: '70px', borderRadius: '50%',
          background: ['#fa7e1e', '#d62976', '#4f5bd5', '#feda75'][i], border: '5px solid #fff',
          marginLeft: i ? '-20px' : '0' });
      c.on(P.In.pop(av, 0.9 + i * 0.15, 0.3));
    }
  });
  D.add(142, function (c) {
    var card = D.card(c, 'c', 0.3);
    K.line(card, c.word('S'), ink(70), 1150);
    var track = div(card, null, null,
        { width: '800px', height: '20px', borderRadius: '10px', background: '#eee', marginTop: '40px',
        position: 'relative' });
    var fill = div(track, 'abs', null,
        { left: 0, top: 0, width: '800px', height: '20px', borderRadius: '10px', background: D.IG,
        transformOrigin: '0 50%' });
    var knob = K.line(track, '\u2665',
        { f: 'symbol', s: 80, w: 400, c: '#ff2d55',
        css: { position: 'absolute', top: '-46px', left: '-30px' } });
    c.on(function (t) {
      var p = eo(pr(t, 0.9, 2.2));
      pose(fill, { sx: Math.max(0.001, p) });
      pose(knob, { x: 800 * p, s: 1 + p * 0.5 });
    });
  });
  D.add(143, function (c) {
    var card = D.card(c, 'c', 0.3, { pad: '0', css: { overflow: 'hidden', minWidth: '800px' } });
    K.line(card, 'QUIZ: WHO IS FEATURED?',
        m(ink(40, 900, '#fff'), { bg: '#4f5bd5', pad: '22px 50px', ta: 'center',
        css: { alignSelf: 'stretch' } }));
    K.line(card, c.word('S'), m(ink(60), { pad: '20px 50px 0' }), 1100);
    var answers = [c.word('F') || 'Surprise guest', 'Nobody', 'The whole crew'];
    answers.forEach(function (q, i) {
      var e = K.line(card, String.fromCharCode(65 + i) + '   ' + q,
          m(ink(44, 700), { bg: '#f1f1f4', pad: '12px 30px', r: 16,
          css: { alignSelf: 'stretch', margin: '14px 50px 0' } }), 1000);
      c.on(P.In.fade(e, 0.8 + i * 0.2, 0.4));
      if (i === 0) c.on(function (t) {
        P.setBg(e, t > 2.6 ? '#34c759' : '#f1f1f4');
        P.setColor(e, t > 2.6 ? '#fff' : '#111');
      });
    });
    div(card, null, null, { height: '30px' });
  });
  D.add(144, function (c) {
    var card = D.card(c, 'bl', 0.3,
        { css: { flexDirection: 'row', gap: '30px', padding: '24px 50px 24px 24px' } });
    var art = div(card, null, null,
        { width: '160px', height: '160px', borderRadius: '18px',
        background: 'linear-gradient(135deg,#ff7a59,#7a4dff)' });
    var col = div(card, 'col', null, { alignItems: 'flex-start' });
    K.line(col, c.word('S'), ink(60), 900);
    K.line(col, c.word('A'), ink(42, 600, '#666'), 900);
    var eq = div(col, 'row', null, { gap: '8px', alignItems: 'flex-end', height: '40px', marginTop: '10px' });
    var barsList = [0, 1, 2, 3].map(function () {
      return div(eq, null, null, { width: '10px', height: '40px', background: '#d62976',
          transformOrigin: '50% 100%' });
    });
    c.on(function (t) {
      barsList.forEach(function (b, i) { pose(b, { sy: 0.3 + 0.7 * Math.abs(Math.sin(t * 6 + i * 1.7)) }); });
    });
  });
  D.add(145, function (c) {
    var a = K.area(c, 'c');
    var note = K.line(a, c.word('S'),
        m(ink(56, 700), { bg: '#fff', pad: '18px 40px', r: 40,
        css: { boxShadow: '0 6px 20px rgba(0,0,0,.3)' } }), 1000);
    div(a, null, null, { width: '180px', height: '180px', borderRadius: '50%', background: D.IG,
        border: '8px solid #fff', marginTop: '24px' });
    K.line(a, c.word('H'), m('mid', { s: 44, mt: 14 }), 1000);
    c.on(P.In.rise(a, 0.2, 0.6)); c.on(P.In.pop(note, 0.6, 0.5)); c.on(P.Loop.float(note, 8, 2, 1.2));
  });
  D.add(146, function (c) {
    var strip = K.box(c.root, -100, c.H - 260, c.W + 200, 180,
        { bg: 'radial-gradient(circle,rgba(255,255,255,.9) 0 10px,transparent 11px) 0 14px/50px 152px repeat-x, #111',
        css: { display: 'flex', alignItems: 'center', overflow: 'hidden' } });
    var row = div(strip, 'row', null, { gap: '16px', position: 'absolute', left: 0, top: '44px' });
    for (var i = 0; i < 16; ++i) div(row, null, null,
        { width: '150px', height: '92px', background: 'linear-gradient(135deg,#3a4a5c,#c98a5c)',
        opacity: 0.85 });
    c.on(function (t) { pose(row, { x: -((t * 120) % 166) }); });
    c.on(P.In.rise(strip, 0.2, 0.6, 200));
    K.block(c, { pos: 't', at: 0.6, d: 0.8, lines: [['S', m('serif', { s: 120, ls: 0.08 }), 'fade']] });
  });
  D.add(147, function (c) {
    ['#ff6b6b', '#ffd93d', '#6bcBff'].forEach(function (col, i) {
      var blk = K.box(c.root, c.W / 2 - 700 + i * 80, c.H / 2 - 220 + i * 40, 1200, 360, { bg: col });
      blk.classList.add('nobox');
      c.on(function (t) {
        var p = eo(pr(t, 0.2 + i * 0.2, 0.6));
        pose(blk, { x: (i % 2 ? 1 : -1) * (1 - p) * 2000, o: i < 2 ? 1 - pr(t, 1.6, 0.5) : 1 });
      });
    });
    K.block(c, { at: 1.4, d: 0.6,
        lines: [['S', { f: 'display', s: 150, w: 900, c: '#111', up: true }, 'rise']] });
  });
  D.add(148, function (c) {
    var mast = K.line(c.root, 'GLOSS',
        { f: 'serif', s: 300, w: 400, c: '#fff', ls: 0.05,
        css: { position: 'absolute', left: 0, right: 0, top: '10px', textAlign: 'center' } });
    c.on(P.In.drop(mast, 0.2, 0.7, 120));
    var col = div(c.root, 'col', null,
        { position: 'absolute', left: '90px', bottom: '110px', alignItems: 'flex-start' });
    K.line(col, 'EXCLUSIVE', { f: 'sans', s: 34, w: 900, c: '#111', bg: '#ffd60a', pad: '4px 16px' });
    K.line(col, c.word('A'), { f: 'serif', s: 110, c: '#fff', sh: '0 3px 12px rgba(0,0,0,.6)',
        up: true }, 1100);
    K.line(col, c.word('S'), { f: 'sans', s: 44, w: 700, c: '#fff', it: true }, 1100);
    c.on(P.In.slideL(col, 0.8, 0.6, 300));
    var side = K.line(c.root, 'THE NEW\nSOUND OF\nTHE YEAR',
        { f: 'sans', s: 40, w: 800, c: '#fff', lh: 1.1, ta: 'right',
        css: { position: 'absolute', right: '90px', top: '360px' } });
    c.on(P.In.fade(side, 1.3, 0.6));
  });
  D.add(149, function (c) {
    var a = K.area(c, 'c'), paper = div(a, 'col', null,
        { background: '#f7f1e3', padding: '40px 80px', boxShadow: '0 8px 24px rgba(0,0,0,.35)',
        position: 'relative' });
    K.line(paper, c.word('S'), { f: 'hand', s: 100, w: 700, c: '#2b2b2b' }, 1100);
    K.line(paper, c.word('A'), { f: 'script', s: 64, w: 700, c: '#b0413e' }, 1100);
    [[-40, -20, -30], [null, -20, 25]].forEach(function (q) {
      var tape = div(paper, 'abs', null,
          { width: '180px', height: '50px', background: 'rgba(255,230,150,.8)', top: q[1] + 'px',
          transform: 'rotate(' + q[2] + 'deg)' });
      if (q[0] != null) tape.style.left = q[0] + 'px'; else tape.style.right = '-40px';
    });
    c.on(function (t) {
      var p = eo(pr(t, 0.2, 0.7));
      pose(paper, { r: -3 + (1 - p) * 12, s: 0.7 + 0.3 * p, o: p > 0 ? 1 : 0 });
    });
  });
  D.add(150, function (c) {
    K.bars(c, 140, 0, 1.2);
    K.block(c, { at: 1.2, gap: 1.0, d: 1.6, enter: 'fade',
        lines: [['S', m('serif', { s: 120, ls: 0.2, up: true })], ['D', m('small', { s: 34, ls: 0.4 })]] });
    var b = c.root.querySelectorAll('.t');
    if (b.length > 1 && b[1].textContent) b[1].textContent = 'A FILM BY ' + b[1].textContent;
  });
  D.add(151, function (c) {
    var a = K.area(c, 'c'), hold = div(a, null, null, { position: 'relative' });
    var echoes = [0.15, 0.3, 0.5].map(function (o) {
      var e = K.line(hold, c.word('S'),
          m('big', { s: 160, c: 'rgba(255,120,200,' + o + ')', sh: 'none' }), 1600);
      P.css(e, { position: 'absolute', left: 0, top: 0 });
      return e;
    });
    var main = K.line(hold, c.word('S'), m('big', { s: 160 }), 1600);
    function x(t) { return -(1 - eo(pr(t, 0.2, 2.2))) * 900; }
    c.on(function (t) {
      pose(main, { x: x(t), o: pr(t, 0.2, 0.3) });
      echoes.forEach(function (e, i) {
        pose(e, { x: x(t - 0.12 * (3 - i)), o: pr(t, 0.2, 0.3) * (1 - pr(t, 2.4, 1.0)) });
      });
    });
  });
  D.add(152, function (c) {
    for (var i = 0; i < 6; ++i) (function (i) {
      var ang = i / 6 * Math.PI * 2 + 0.4;
      var f = K.box(c.root, c.W / 2 + Math.cos(ang) * 640 - 150, c.H / 2 + Math.sin(ang) * 300 - 110, 300,
          220, { bg: 'linear-gradient(135deg,#3a4a5c,#d79a6a)', bd: '12px solid #fff',
          css: { boxShadow: '0 6px 18px rgba(0,0,0,.4)' } });
      f.classList.add('nobox');
      var r = (P.rnd(i) - 0.5) * 30;
      c.on(function (t) {
        var p = eo(pr(t, 0.2 + i * 0.15, 0.5));
        pose(f, { r: r + (1 - p) * 40, s: 0.5 + 0.5 * p, o: p > 0 ? 1 : 0 });
      });
    })(i);
    K.block(c, { at: 1.3, d: 0.6,
        lines: [['S', { f: 'hand', s: 110, w: 700, c: '#111', bg: '#fff', pad: '0 30px', r: 8 }, 'pop']] });
  });
  D.add(153, D.block({ at: 0.2, gap: 0.3, d: 1.2,
      lines: [['S', { f: 'comic', s: 170, w: 700, c: '#ffe94d', st: '12px #d62976' }, 'W:pop']] },
      function (c, b) {
    var parts = b.lines[0] ? b.lines[0].e._parts || [] : [];
    parts.forEach(function (s, i) {
      c.on(function (t) {
        if (t > 1.6) pose(s, { y: -Math.abs(Math.sin(t * 4 + i)) * 30, r: Math.sin(t * 3 + i) * 6 });
      });
    });
  }));
  D.add(154, function (c) {
    var card = D.card(c, 'c', 0.3, { css: { minWidth: '760px' } });
    div(card, null, null, { width: '200px', height: '200px', borderRadius: '50%', background: D.IG,
        border: '8px solid #fff', boxShadow: '0 0 0 6px #d62976' });
    K.line(card, c.word('A'), m(ink(70), { mt: 20 }), 1100);
    K.line(card, '\u266b ' + c.word('S'), ink(40, 600, '#666'), 1100);
    var btn = K.line(card, 'Follow',
        { f: 'sans', s: 44, w: 800, c: '#fff', bg: '#0a84ff', pad: '10px 80px', r: 14, mt: 20 });
    c.on(function (t) {
      var on = t > 2.2;
      P.setText(btn, on ? 'Following' : 'Follow');
      P.setBg(btn, on ? '#e5e5ea' : '#0a84ff');
      P.setColor(btn, on ? '#111' : '#fff');
    });
  });
  D.add(155, function (c) {
    var a = K.area(c, 'c'), ring = div(a, null, null,
        { width: '300px', height: '300px', borderRadius: '50%', border: '14px solid #34c759', display: 'flex',
        alignItems: 'center', justifyContent: 'center' });
    K.line(ring, '\u2605', { f: 'symbol', s: 170, w: 400, c: '#34c759' });
    K.line(a, c.word('S'), m('big', { s: 110, mt: 30 }), 1600);
    K.line(a, 'CLOSE FRIENDS', { f: 'sans', s: 34, w: 800, c: '#fff', bg: '#34c759', pad: '6px 24px',
        r: 999, mt: 10 });
    c.on(P.In.zoom(a, 0.2, 0.6)); c.on(P.Loop.spin(ring.firstChild, 6));
  });
  D.add(156, function (c) {
    var bell = K.line(c.root, '\u237e',
        { f: 'symbol', s: 150, w: 400, c: '#ffd60a',
        css: { position: 'absolute', left: (c.W / 2 - 60) + 'px', top: '180px' } });
    bell.textContent = '\u266b';
    c.on(function (t) {
      pose(bell, { r: Math.sin(t * 18) * 20 * (1 - pr(t, 0.2, 1.4)), o: pr(t, 0.1, 0.3) });
    });
    var card = D.card(c, 't', 1.2,
        { css: { flexDirection: 'row', gap: '26px', padding: '24px 44px', marginTop: '300px' } });
    div(card, null, null, { width: '90px', height: '90px', borderRadius: '22px', background: D.IG });
    var col = div(card, 'col', null, { alignItems: 'flex-start' });
    K.line(col, 'NEW RELEASE \u00b7 now', ink(30, 700, '#888'));
    K.line(col, c.word('S'), ink(56), 1000);
  });
  D.add(157, function (c) {
    var card = D.card(c, 'b', 0.3, { css: { alignItems: 'flex-start', padding: '26px 44px' } });
    K.line(card, '\u2691 Pinned by creator', ink(28, 700, '#888'));
    var row = div(card, 'row', null, { gap: '20px', marginTop: '10px' });
    div(row, null, null, { width: '70px', height: '70px', borderRadius: '50%', background: D.IG });
    var col = div(row, 'col', null, { alignItems: 'flex-start' });
    K.line(col, c.word('H'), ink(36, 800), 1000);
    K.line(col, c.word('S') + ' \u2014 out now \u2665', ink(50, 600), 1000);
  });
  D.add(158, function (c) {
    var a = K.area(c, 'c'), hold = div(a, null, null,
        { position: 'relative', width: '440px', height: '440px' });
    var g = D.svg(hold, 440, 440), len = 2 * Math.PI * 200;
    g.add(null, 'circle', { cx: 220, cy: 220, r: 200, fill: 'rgba(0,0,0,.5)', stroke: 'rgba(255,255,255,.25)',
        'stroke-width': 20 });
    var arc = g.add(null, 'circle',
        { cx: 220, cy: 220, r: 200, fill: 'none', stroke: '#ff2d55', 'stroke-width': 20,
        'stroke-linecap': 'round', 'stroke-dasharray': len.toFixed(0), transform: 'rotate(-90 220 220)' });
    var n = div(hold, 'fill t', '5',
        { fontFamily: P.F.display, fontSize: '200px', fontWeight: 900, color: '#fff' });
    var s = K.line(a, c.word('S'), m('big', { s: 100, mt: 30 }), 1600);
    c.on(function (t) {
      var p = pr(t, 0.3, 4.0);
      arc.setAttribute('stroke-dashoffset', (len * (1 - p)).toFixed(0));
      P.setText(n, p < 1 ? String(5 - Math.floor(p * 5)) : 'DROP');
      n.style.fontSize = p < 1 ? '200px' : '110px';
    });
    c.on(P.In.fade(hold, 0.1, 0.4)); c.on(P.In.rise(s, 0.5, 0.6));
  });
  D.add(159, function (c) {
    var f = K.box(c.root, 40, 40, c.W - 80, c.H - 80,
        { r: 40, bd: '16px solid transparent',
        css: { borderImage: 'linear-gradient(90deg,#feda75,#fa7e1e,#d62976,#962fbf,#4f5bd5) 1',
        borderRadius: '0' } });
    f.classList.add('nobox');
    c.on(function (t) {
      f.style.borderImageSource = 'linear-gradient(' + Math.round(t * 90) + 'deg,#feda75,#fa7e1e,#d62976,#962fbf,#4f5bd5)';
      pose(f, { o: pr(t, 0.1, 0.6) });
    });
    K.block(c, { at: 0.6, d: 0.7, lines: [['S', m('big', { s: 140 }), 'rise']] });
  });
  D.add(160, function (c) {
    var card = D.card(c, 'c', 0.3, { css: { padding: '24px', transform: 'rotate(-6deg)' } });
    div(card, null, null, { width: '520px', height: '300px', borderRadius: '20px',
        background: 'linear-gradient(135deg,#3a4a5c,#c98a5c)' });
    K.line(card, c.word('H'), m(ink(50), { mt: 20 }), 520);
    K.line(card, 'SHARE TO STORY \u2197', ink(34, 900, '#d62976'));
  });
})();
