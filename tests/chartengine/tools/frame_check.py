"""Reads a frame that chart_render wrote and prints its size and how many pixels are the frame's
own white, which no tile of a chart that covers the frame leaves showing: "W H WHITE"."""
import sys

from PIL import Image

image = Image.open(sys.argv[1]).convert("RGB")
white = sum(1 for p in image.getdata() if p == (255, 255, 255))
print(image.width, image.height, white)
