#!/usr/bin/env python3
"""Draws the image buttons' pictures as SVG and renders them with rsvg-convert at twice the
display size. Run from this folder after changing a picture; the PNGs are committed."""
import os
import subprocess

OFF, OFF_OVER, PRESSED, ON, ON_OVER = "#2f3032", "#44484c", "#0e0f11", "#1bc388", "#3fd9a2"
TEXT, TEXT_DIM = "#ffffff", "#b0b2b6"


def rounded_rect(w, h, fill, stroke, radius=8):
    return (f'<rect x="2" y="2" width="{w - 4}" height="{h - 4}" rx="{radius}" fill="{fill}" '
            f'stroke="{stroke}" stroke-width="3"/>')


# Open Sans Bold's capital height as a share of the font size: the captions are capitals, so the
# baseline goes half of it below the middle (the renderer ignores dominant-baseline).
CAP_HEIGHT = 1462 / 2048


def label(w, h, text, colour):
    size = h * 0.3
    return (f'<text x="{w / 2}" y="{h / 2 + size * CAP_HEIGHT / 2:.2f}" font-family="Open Sans" font-weight="bold" '
            f'font-size="{size}" fill="{colour}" text-anchor="middle">{text}</text>')


def text_button(text, fill, stroke, colour):
    w, h = 240, 120
    return w, h, rounded_rect(w, h, fill, stroke, 14) + label(w, h, text, colour)


def folder(fill):
    w, h = 80, 90
    body = (f'<path d="M10 28 H34 L40 36 H70 V72 H10 Z" fill="{fill}" stroke="#ffffff" stroke-width="3" '
            f'stroke-linejoin="round"/>')
    return w, h, body + f'<circle cx="58" cy="62" r="9" fill="none" stroke="#ffffff" stroke-width="3"/>'


def cross(fill):
    w, h = 80, 80
    return w, h, (f'<circle cx="40" cy="40" r="34" fill="{fill}"/>'
                  '<path d="M26 26 L54 54 M54 26 L26 54" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>')


def radio(ring, dot):
    w, h = 50, 50
    inner = f'<circle cx="25" cy="25" r="10" fill="{dot}"/>' if dot else ""
    return w, h, f'<circle cx="25" cy="25" r="21" fill="#151618" stroke="{ring}" stroke-width="4"/>' + inner


def chain(fill, links):
    w, h = 70, 70
    rings = ('<g fill="none" stroke="{0}" stroke-width="6">'
             '<rect x="10" y="25" width="30" height="20" rx="10"/><rect x="30" y="25" width="30" height="20" rx="10"/>'
             '</g>').format(links)
    return w, h, f'<rect x="2" y="2" width="66" height="66" rx="12" fill="{fill}"/>' + rings


PICTURES = {
    "browse-normal": folder(OFF), "browse-over": folder(OFF_OVER),
    "delete-normal": cross(OFF), "delete-over": cross("#fa005a"),
    "save-normal": text_button("SAVE", OFF, OFF_OVER, TEXT_DIM),
    "save-over": text_button("SAVE", OFF_OVER, ON, TEXT),
    "save-down": text_button("SAVE", PRESSED, ON, ON),
}
for name, text in (("cancel", "CANCEL"), ("next", "NEXT")):
    PICTURES.update({
        f"{name}-off": text_button(text, OFF, OFF_OVER, TEXT_DIM),
        f"{name}-off-over": text_button(text, OFF_OVER, OFF_OVER, TEXT),
        f"{name}-pressed": text_button(text, PRESSED, ON, ON),
        f"{name}-on": text_button(text, ON, ON, "#0e0f11"),
    })
for name, text in (("ok", "OK"), ("update", "UPDATE")):
    PICTURES.update({
        f"{name}-off": text_button(text, OFF, OFF_OVER, TEXT_DIM),
        f"{name}-off-over": text_button(text, OFF_OVER, OFF_OVER, TEXT),
        f"{name}-on": text_button(text, ON, ON, "#0e0f11"),
        f"{name}-on-over": text_button(text, ON_OVER, ON_OVER, "#0e0f11"),
    })
PICTURES.update({
    "radio-off": radio(OFF_OVER, None), "radio-off-over": radio(TEXT_DIM, None),
    "radio-on": radio(ON, ON), "radio-on-over": radio(ON_OVER, ON_OVER),
    "channel-link-off": chain(OFF, TEXT_DIM), "channel-link-off-over": chain(OFF_OVER, TEXT),
    "channel-link-off-down": chain(PRESSED, TEXT_DIM), "channel-link-on": chain(ON, "#0e0f11"),
    "channel-link-on-over": chain(ON_OVER, "#0e0f11"), "channel-link-on-down": chain(PRESSED, ON),
})

for name, (w, h, body) in PICTURES.items():
    svg = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>'
    subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-o", f"{name}.png"], input=svg.encode(), check=True)
    print(name, w, h)
