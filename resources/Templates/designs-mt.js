// Movie titles (21-32).
'use strict';

(function () {
  var m = D.mix, div = P.div, pose = P.pose, pr = P.pr, eo = P.eo;
  var metal = { grad: 'linear-gradient(180deg,#ffffff 0%,#c9d1d9 40%,#5d6670 52%,#e6ebef 70%,#8a939c 100%)' };

  D.add(21, function (c) {
    var sm = m('small', { s: 40, ls: 0.5 });
    D.cards(c, [[[[c.word('L'), m('serif', { s: 80 })], ['PRESENTS', sm]], 0.3, 2.6],
      [[['A FILM BY', sm], [c.word('D'), m('serif', { s: 100 })]], 2.8, 5.0],
      [[[c.word('A'), m('small', { s: 50, ls: 0.4 })],
          [c.word('S'), m('serif', { s: 150, up: true, ls: 0.08 })]], 5.3, 99]]);
  });
  D.add(22, D.block({ at: 0.4, gap: 0.8, d: 1.6, enter: 'fade',
      lines: [['S', m('serif', { s: 150 }, D.S.gold, { sh: 'none', css: { backgroundSize: '100% 100%' } })],
      ['A', m('small', { c: '#f5d27a', ls: 0.5 })]] },
    function (c, b) {
      var shine = K.box(c.root, 0, 0, 160, c.H,
          { bg: 'linear-gradient(90deg,transparent,rgba(255,240,200,.35),transparent)' });
      shine.classList.add('nobox');
      c.on(function (t) {
        var p = pr(t, 1.6, 2.2);
        pose(shine, { x: -200 + p * (c.W + 400), sk: -20, o: p > 0 && p < 1 ? 1 : 0 });
      });
    }));
  D.add(23, function (c) {
    for (var i = 0; i < 5; ++i) {
      var s = 500 + P.rnd(i) * 300;
      var puff = K.box(c.root, c.W / 2 - s / 2 + (P.rnd(i + 4) - 0.5) * 700,
          c.H / 2 - s / 2 + (P.rnd(i + 9) - 0.5) * 300, s, s,
          { bg: 'radial-gradient(circle,rgba(220,220,225,.55),rgba(220,220,225,0) 70%)' });
      puff.classList.add('nobox');
      (function (puff, i) {
        c.on(function (t) {
          pose(puff, { x: (P.rnd(i + 2) - 0.5) * t * 120, s: 0.8 + t * 0.15,
              o: 1 - pr(t, 1.0 + i * 0.2, 2.2) });
        });
      })(puff, i);
    }
    K.block(c, { at: 0.6, gap: 0.9, d: 1.8,
        lines: [['S', m('serif', { s: 140 }), 'L:fade'], ['A', m('small'), 'fade']] });
  });
  D.add(24, function (c) {
    var leak = K.box(c.root, 0, 0, 1100, c.H,
        { bg: 'radial-gradient(ellipse at center,rgba(255,170,70,.75),rgba(255,90,40,.35) 45%,rgba(255,90,40,0) 70%)' });
    leak.classList.add('nobox');
    c.on(function (t) {
      var p = pr(t, 0.1, 2.4);
      pose(leak, { x: -1100 + p * (c.W + 1100), o: Math.sin(p * Math.PI) });
    });
    K.block(c, { at: 1.2, gap: 0.6, d: 1.2, enter: 'fade',
        lines: [['S', m('serif', { s: 140, c: '#fff3e0' })], ['A', m('small', { c: '#ffd0a0' })]] });
  });
  D.add(25, function (c) {
    var tag = K.area(c, 'c');
    K.line(tag, c.word('T'), m('serif', { s: 80, ls: 0.15, up: true }), 1600);
    c.on(function (t) { pose(tag, { o: eo(pr(t, 0.3, 0.8)) * (1 - pr(t, 2.6, 0.5)), s: 1 + t * 0.02 }); });
    var a = K.area(c, 'c');
    var title = K.line(a, c.word('S'),
        m({ f: 'condensed', s: 280, ls: 0.06, up: true, sh: 'none' }, metal), 1700);
    c.on(function (t) { var p = eo(pr(t, 3.3, 1.6)); pose(a, { s: 1.25 - 0.25 * p, o: pr(t, 3.3, 0.3) }); });
    var flare = K.box(c.root, c.W / 2 - 700, c.H / 2 - 4, 1400, 8,
        { bg: 'linear-gradient(90deg,transparent,#bfe6ff,#fff,#bfe6ff,transparent)', r: 8 });
    flare.classList.add('nobox');
    c.on(function (t) { var p = pr(t, 3.5, 1.2); pose(flare, { sx: 0.2 + p, o: Math.sin(p * Math.PI) }); });
  });
  D.add(26, function (c) {
    var blinds = K.box(c.root, -300, -200, c.W + 600, c.H + 400,
        { bg: 'repeating-linear-gradient(180deg,rgba(0,0,0,.5) 0 60px,rgba(0,0,0,0) 60px 130px)' });
    blinds.classList.add('nobox');
    c.on(function (t) { pose(blinds, { r: -12, y: -40 + t * 8, o: eo(pr(t, 0.1, 1.0)) }); });
    K.block(c, { at: 0.8, gap: 0.8, d: 1.2, enter: 'fade',
        lines: [['S', m('serif', { s: 150, c: '#f2f2f2', sh: '14px 14px 0 #000', up: true })],
        ['A', m('small', { c: '#ddd', sh: '4px 4px 0 #000' })]] });
  });
  D.add(27, function (c) {
    var g = D.svg(c.root, c.W, c.H);
    var mask = g.add(g.add(null, 'defs', {}), 'mask', { id: 'tw' + (D.uid = (D.uid || 0) + 1) });
    g.add(mask, 'rect', { x: 0, y: 0, width: c.W, height: c.H, fill: '#fff' });
    var word = c.word('S').toUpperCase() || ' ';
    var size = Math.min(460, 1750 / Math.max(1, word.length * 0.62));
    g.add(mask, 'text', { x: c.W / 2, y: c.H / 2 + size * 0.36, 'text-anchor': 'middle',
        'font-family': 'Bebas Neue, League Spartan, sans-serif', 'font-size': size, fill: '#000' }, word);
    var cover = g.add(null, 'rect',
        { x: 0, y: 0, width: c.W, height: c.H, fill: '#0b0b0f', mask: 'url(#' + mask.id + ')' });
    var holder = div(c.root, 'abs', null, { left: 0, top: 0, width: c.W + 'px', height: c.H + 'px' });
    holder.appendChild(g.el);
    c.on(function (t) {
      var fly = pr(t, 4.2, 1.6);
      holder.style.transformOrigin = '50% 50%';
      pose(holder, { s: 1 + Math.pow(fly, 3) * 14, o: pr(t, 0.2, 0.8) * (1 - pr(t, 5.2, 0.6)) });
    });
  });
  D.add(28, function (c) {
    var lead = K.area(c, 'c'), dial = div(lead, null, null,
        { width: '520px', height: '520px', borderRadius: '50%', border: '10px solid #ddd',
        position: 'relative', background: 'rgba(40,40,40,.75)' });
    var hand = div(dial, 'abs', null,
        { left: '255px', top: '0', width: '10px', height: '260px', background: '#fff',
        transformOrigin: '50% 100%' });
    var num = div(dial, 'fill t', '3',
        { fontFamily: P.F.condensed, fontSize: '300px', color: '#fff', fontWeight: 400 });
    c.on(function (t) {
      var k = Math.max(0, t - 0.3);
      P.setText(num, String(Math.max(1, 3 - Math.floor(k))));
      pose(hand, { r: (k % 1) * 360 });
      pose(lead, { o: t < 3.3 ? 1 : 0 });
    });
    var b = K.block(c, { at: 3.4, gap: 0.4, d: 0.3, enter: 'fade',
        lines: [['S', m('serif', { s: 140, up: true })], ['A', m('small')]] });
  });
  D.add(29, D.block({ at: 0.3, gap: 0.7, d: 1.0,
      lines: [['S', { f: 'display', s: 170, w: 900, c: '#ffe7a3',
      sh: '6px 6px 0 #ff9f1c, 12px 12px 0 #e4572e, 18px 18px 0 #a0522d, 24px 24px 0 #5b2e12' }, 'L:rise'],
      ['A', { f: 'display', s: 60, w: 800, c: '#ffe7a3', ls: 0.3, up: true, mt: 30,
      sh: '4px 4px 0 #e4572e' }, 'fade']] }));
  D.add(30, function (c) {
    var a = K.area(c, 'c');
    K.rule(c, a, 620, 'rgba(255,255,255,.8)', 0.3, 0.9, 2);
    var t = K.line(a, c.word('S'), m('serif', { s: 110, it: true }), 1500);
    K.rule(c, a, 620, 'rgba(255,255,255,.8)', 0.3, 0.9, 2);
    c.on(P.In.fade(t, 0.9, 1.2));
  });
  D.add(31, function (c) {
    var a = K.area(c, 'bl'), col = div(a, 'col', null, { alignItems: 'flex-start' });
    var y = K.line(col, c.word('Y'), m('mono', { f: 'type', s: 70, w: 400, c: '#fff' }), 1300);
    var s = K.line(col, c.word('S'), m('mono', { f: 'type', s: 42, w: 400, c: '#ffd60a' }), 1300);
    [[y, 0.3], [s, 1.8]].forEach(function (q) {
      var text = q[0].textContent; q[0].textContent = '';
      c.on(P.each(P.letters(q[0], text), q[1], Math.min(0.07, 1.3 / Math.max(1, text.length)), 0.01, 'type'));
    });
  });
  D.add(32, D.block({ at: 0.3, gap: 1.0, d: 1.8,
      lines: [['S', m('small', { f: 'sans', s: 110, w: 300, c: '#fff', ls: 0.6 }), 'L:spread'],
      ['A', m('small', { s: 36, ls: 1.0, w: 400 }), 'fade']] }));
})();
